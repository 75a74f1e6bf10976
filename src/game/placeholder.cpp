namespace cumulo_game_placeholder {}
