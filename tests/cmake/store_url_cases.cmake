# Store addresses accepted and refused by the configure-time check.
cmake_minimum_required(VERSION 3.25)
set(good "https://example.org/cumulo" "http://example.org" "HTTPS://Example.org/a?b=1")
string(ASCII 9 tab)
string(ASCII 127 del)
set(bad "" "example.org/cumulo" "ftp://example.org" "javascript:alert(1)" "file:///etc/passwd"
        "https://" "https:/example.org" "https://example.org/a b" "https://example.org/${tab}x"
        "https://example.org/${del}" " https://example.org")
set(failures "")
foreach(kind good bad)
  foreach(url IN LISTS ${kind})
    execute_process(COMMAND ${CMAKE_COMMAND} "-DURL=${url}" -P ${CHECK}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(kind STREQUAL "good" AND NOT rc EQUAL 0)
      string(APPEND failures "refused '${url}': ${err}\n")
    elseif(kind STREQUAL "bad" AND (rc EQUAL 0 OR NOT err MATCHES "CUMULO_STORE_URL must be"))
      string(APPEND failures "accepted '${url}' (${rc})\n")
    endif()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
