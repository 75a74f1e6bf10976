namespace cumulo_platform_placeholder {}
