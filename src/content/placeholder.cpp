namespace cumulo_content_placeholder {}
