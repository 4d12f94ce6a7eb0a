# The delivered sample pair, made at build time by quillary-cli from a small set-up file
# and a year of postings (tools/sample/), never checked in. It lands beside the programs
# in the build folder, where the program looks for it while it runs from there.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(QUILLARY_SAMPLE_FILES ${CMAKE_BINARY_DIR}/SampleFile.qdf ${CMAKE_BINARY_DIR}/SampleFile.qrf)
add_custom_command(
  OUTPUT ${QUILLARY_SAMPLE_FILES}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/sample/make_sample.py
          --cli $<TARGET_FILE:quillary-cli> --out ${CMAKE_BINARY_DIR}
  DEPENDS quillary-cli ${CMAKE_SOURCE_DIR}/tools/sample/make_sample.py ${CMAKE_SOURCE_DIR}/tools/sample/setup.json
  COMMENT "Making the sample pair SampleFile.qdf and SampleFile.qrf"
  VERBATIM)
add_custom_target(quillary_sample ALL DEPENDS ${QUILLARY_SAMPLE_FILES})
add_dependencies(quillary quillary_sample)
