# The data package's id in velmora.js, which a browser's cache of the package is
# checked against, made from the package's contents: the build tool draws one at
# random, and the site would differ from build to build.
# Usage: cmake -DJS=velmora.js -DDATA=velmora.data -P package_id.cmake
file(SHA256 ${DATA} hash)
string(REGEX REPLACE "^(........)(....)(....)(....)(............).*$" "\\1-\\2-\\3-\\4-\\5" id ${hash})
file(READ ${JS} js)
string(REGEX REPLACE "\"package_uuid\":\"[0-9a-f-]+\"" "\"package_uuid\":\"${id}\"" js "${js}")
file(WRITE ${JS} "${js}")
