# Puts the page together: the style, the script and the compiled core go inside the HTML,
# the icon in as a data address, so that the one file is the whole program.
#   cmake -DSOURCE=web -DCORE=core.js -DOUTPUT=index.html -P inline.cmake
cmake_minimum_required(VERSION 3.22)
file(READ ${SOURCE}/page.html page)
file(READ ${SOURCE}/page.css style)
file(READ ${SOURCE}/page.js script)
file(READ ${SOURCE}/icon.svg icon)
file(READ ${CORE} core)

# The icon as an SVG data address: only these characters need escaping there.
string(REPLACE "%" "%25" icon "${icon}")
string(REPLACE "#" "%23" icon "${icon}")
string(REPLACE "\"" "'" icon "${icon}")
string(REPLACE "<" "%3C" icon "${icon}")
string(REPLACE ">" "%3E" icon "${icon}")
string(REPLACE "\n" " " icon "${icon}")

foreach(part core script)
    if("${${part}}" MATCHES "</script")
        message(FATAL_ERROR "the ${part} would end its script element early")
    endif()
endforeach()

string(REPLACE "/*@STYLE@*/" "${style}" page "${page}")
string(REPLACE "//@CORE@" "${core}" page "${page}")
string(REPLACE "//@SCRIPT@" "${script}" page "${page}")
string(REPLACE "@ICON@" "data:image/svg+xml,${icon}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
