# Writes the site's service worker: every file of the build (FILES, names within SITE) under a name
# made of their contents, so that a new build is a new cache and an unchanged one is not.
#   cmake -DSITE=dir -DTEMPLATE=service_worker.js "-DFILES=a;b" -P service_worker.cmake
cmake_minimum_required(VERSION 3.20)
set(hashes "")
set(listed "\"./\"")
foreach(file ${FILES})
  file(SHA256 ${SITE}/${file} hash)
  string(APPEND hashes ${hash})
  string(APPEND listed ", \"${file}\"")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 VERSION)
set(FILES_LIST ${listed})
file(READ ${TEMPLATE} text)
string(REPLACE "@VERSION@" "${VERSION}" text "${text}")
string(REPLACE "@FILES@" "${FILES_LIST}" text "${text}")
file(WRITE ${SITE}/service_worker.js "${text}")
