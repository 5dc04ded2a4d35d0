# What ships: NimbaraSetup.exe without debug data, its version resource from the project's version,
# a map of where its bytes go, and the target 'release' that signs it (when a certificate is given)
# into dist/ beside its SHA256SUMS. Included after the program's folder.
set(program NimbaraSetup)
if(NOT PROJECT_VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+$")
  message(FATAL_ERROR "the project version has four parts, as a version resource does: '${PROJECT_VERSION}'")
endif()
foreach(part MAJOR MINOR PATCH TWEAK)
  target_compile_definitions(${program} PRIVATE
    $<$<COMPILE_LANGUAGE:RC>:NIMBARA_VERSION_${part}=${PROJECT_VERSION_${part}}>)
endforeach()
# Only the program is stripped: the tests keep the toolchain libraries' debug data for debugging.
target_link_options(${program} PRIVATE $<$<CONFIG:Release,MinSizeRel>:-s> -Wl,-Map=${CMAKE_BINARY_DIR}/${program}.map)

include(${CMAKE_SOURCE_DIR}/cmake/InputFile.cmake)
set(NIMBARA_SIGN_CERT "" CACHE FILEPATH "PEM certificate (with its chain) to sign the program with; empty: not signed")
set(NIMBARA_SIGN_KEY "" CACHE FILEPATH "PEM private key of NIMBARA_SIGN_CERT, not encrypted")
set(NIMBARA_SIGN_TIMESTAMP_URL "" CACHE STRING "RFC 3161 time-stamping service to countersign with; empty: none")
set(sign_args)
set(sign_inputs)
if(NIMBARA_SIGN_CERT OR NIMBARA_SIGN_KEY)
  foreach(variable NIMBARA_SIGN_CERT NIMBARA_SIGN_KEY)
    if(NOT ${variable})
      message(FATAL_ERROR "${variable}: needed to sign, as NIMBARA_SIGN_CERT and NIMBARA_SIGN_KEY come together")
    endif()
    nimbara_require_readable(${variable})
    list(APPEND sign_inputs ${${variable}})
  endforeach()
  find_program(NIMBARA_OSSLSIGNCODE osslsigncode REQUIRED)
  set(sign_args -DOSSLSIGNCODE=${NIMBARA_OSSLSIGNCODE} -DCERT=${NIMBARA_SIGN_CERT} -DKEY=${NIMBARA_SIGN_KEY}
                -DTIMESTAMP_URL=${NIMBARA_SIGN_TIMESTAMP_URL} -DURL=${HomePageUrl})
endif()

set(dist ${CMAKE_BINARY_DIR}/dist)
add_custom_command(OUTPUT ${dist}/${program}.exe ${dist}/SHA256SUMS
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> -DDIST=${dist} ${sign_args}
          -P ${CMAKE_SOURCE_DIR}/cmake/Dist.cmake
  DEPENDS ${program} ${CMAKE_SOURCE_DIR}/cmake/Dist.cmake ${sign_inputs}
  COMMENT "${program}.exe and SHA256SUMS into ${dist}"
  VERBATIM)
add_custom_target(release DEPENDS ${dist}/${program}.exe ${dist}/SHA256SUMS)
