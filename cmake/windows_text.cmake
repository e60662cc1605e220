# Writes the documents of the Windows archive as Notepad reads them best: text
# files named .txt with CR LF line ends, and the manual page rendered as plain
# text. Run at install time (and so by cpack) with -P and these variables:
#   SOURCE_DIR   the project's source folder
#   DESTINATION  the folder to write into
#   GROFF        groff, which renders the manual page ("" when not found)

function(write_crlf source target)
  file(READ ${source} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${DESTINATION}/${target} "${text}")
endfunction()

write_crlf(${SOURCE_DIR}/README.md README.txt)
write_crlf(${SOURCE_DIR}/LICENSE LICENSE.txt)
write_crlf(${SOURCE_DIR}/CHANGELOG.md CHANGELOG.txt)
write_crlf(${SOURCE_DIR}/docs/guide.md guide.txt)

if(NOT GROFF)
  message(FATAL_ERROR "groff is needed to render the manual page as text (Debian: groff-base)")
endif()
# ASCII without overstrikes, no hyphenation: plain text any editor shows as is.
execute_process(COMMAND ${GROFF} -man -Tascii -P-cbou -rHY=0 -ww ${SOURCE_DIR}/docs/cardset.1
                OUTPUT_FILE ${DESTINATION}/manual.raw ERROR_VARIABLE warnings RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "groff could not render the manual page (status ${status}):\n${warnings}")
endif()
write_crlf(${DESTINATION}/manual.raw manual.txt)
file(REMOVE ${DESTINATION}/manual.raw)
