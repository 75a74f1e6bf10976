# cmake -P cmake/changelog_cases.cmake: the changelog reader on a two-entry
# changelog with what has gone wrong before or could: a one-digit day, a
# semicolon, XML's special characters, an item over two lines.
include(${CMAKE_CURRENT_LIST_DIR}/changelog.cmake)
set(file ${CMAKE_CURRENT_BINARY_DIR}/changelog-cases.txt)
file(WRITE ${file} "cumulo (0.2.0) unstable; urgency=medium

  * Two things; one & <another>
    that goes on.
  * Second.

 -- A B <a@b.example>  Mon, 5 Jan 2027 10:00:00 +0000

cumulo (0.1.0) unstable; urgency=medium

  * First.

 -- A B <a@b.example>  Fri, 25 Dec 2026 11:00:00 +0000
")
cumulo_changelog_releases(${file} newest xml)
file(REMOVE ${file})
if(NOT newest STREQUAL "0.2.0")
  message(SEND_ERROR "newest version: '${newest}', want 0.2.0")
endif()
foreach(want
    "<release version=\"0.2.0\" date=\"2027-01-05\">"
    "<li>Two things; one &amp; &lt;another&gt; that goes on.</li>"
    "<li>Second.</li>"
    "<release version=\"0.1.0\" date=\"2026-12-25\">"
    "<li>First.</li>")
  string(FIND "${xml}" "${want}" at)
  if(at LESS 0)
    message(SEND_ERROR "missing: ${want}\nin:\n${xml}")
  endif()
endforeach()
string(FIND "${xml}" "0.2.0" first)
string(FIND "${xml}" "0.1.0" second)
if(NOT first LESS second)
  message(SEND_ERROR "the releases are not newest first:\n${xml}")
endif()
