# The store page address is opened by the rate control, which opens only web
# addresses: http:// or https://, a host, no spaces or control characters.
# Anything else is refused when the build is configured, so a build never
# carries an address that "rating" would silently fail to open.
# Also runs on its own: cmake -DURL=... -P cmake/store_url.cmake
function(cumulo_check_store_url url)
  set(bad "")
  foreach(code RANGE 1 32)
    string(ASCII ${code} ch)
    string(APPEND bad "${ch}")
  endforeach()
  string(ASCII 127 ch)
  string(APPEND bad "${ch}")
  if(NOT url MATCHES "^[Hh][Tt][Tt][Pp]([Ss])?://." OR url MATCHES "[${bad}]")
    message(FATAL_ERROR "CUMULO_STORE_URL must be an http:// or https:// address with a host and no "
                        "spaces or control characters; got '${url}'")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_policy(VERSION 3.25)
endif()
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  cumulo_check_store_url("${URL}")
endif()
