# The employer's guide (help/) compiled into the program as Qt resources under
# :/quillary/help, so that every build folder and every install shows it, wherever the
# build folder lies. The resource file is written at configure time from the pages found
# (a page added later is picked up by the glob's re-check at build time).
file(GLOB_RECURSE QUILLARY_GUIDE_FILES CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/help ${CMAKE_SOURCE_DIR}/help/*)
list(SORT QUILLARY_GUIDE_FILES)
set(QUILLARY_GUIDE_QRC ${CMAKE_BINARY_DIR}/quillary_help.qrc)
set(guide_qrc "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/quillary/help\">\n")
foreach(page ${QUILLARY_GUIDE_FILES})
  string(APPEND guide_qrc "    <file alias=\"${page}\">${CMAKE_SOURCE_DIR}/help/${page}</file>\n")
endforeach()
string(APPEND guide_qrc "  </qresource>\n</RCC>\n")
file(CONFIGURE OUTPUT ${QUILLARY_GUIDE_QRC} CONTENT "${guide_qrc}" @ONLY)
target_sources(quillary_ui PRIVATE ${QUILLARY_GUIDE_QRC})
