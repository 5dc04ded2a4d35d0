# cmake -DPROGRAM=linked.exe -DDIST=folder [-DOSSLSIGNCODE=... -DCERT=... -DKEY=... -DTIMESTAMP_URL=... -DURL=...]
#   -P Dist.cmake
# Puts the program into DIST, signed (Authenticode, SHA-256, over the whole file) when a certificate
# is given, and writes DIST/SHA256SUMS for it. Signing is the last step: nothing changes the file after.
get_filename_component(name "${PROGRAM}" NAME)
set(out "${DIST}/${name}")
file(MAKE_DIRECTORY "${DIST}")
file(REMOVE "${out}" "${DIST}/SHA256SUMS")
if(CERT)
  set(timestamp)
  if(TIMESTAMP_URL)
    set(timestamp -ts "${TIMESTAMP_URL}")
  endif()
  execute_process(
    COMMAND "${OSSLSIGNCODE}" sign -certs "${CERT}" -key "${KEY}" -h sha256 -n "Nimbara Setup" -i "${URL}"
            ${timestamp} -in "${PROGRAM}" -out "${out}"
    RESULT_VARIABLE failed)
  if(failed)
    file(REMOVE "${out}")
    message(FATAL_ERROR "signing ${PROGRAM} failed")
  endif()
else()
  file(COPY_FILE "${PROGRAM}" "${out}")
endif()
file(SHA256 "${out}" hash)
file(WRITE "${DIST}/SHA256SUMS" "${hash}  ${name}\n")
