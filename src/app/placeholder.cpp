// Replaced by the console and command line.
namespace cumulo_app_placeholder {}
