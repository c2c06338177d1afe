# Puts the page together twice from the same parts:
# - OUTPUT, the one-file page: style, scripts and icon inside the HTML, the core's
#   WebAssembly module too (gzipped, in base64), so that the one file is the whole program
#   and opens from disk;
# - SERVED, a folder for a web server: index.html with the core's script and module as
#   files beside it, so that the browser compiles the module as it arrives and caches both.
# With TERSER the scripts go in minified.
#   cmake -DSOURCE=web -DCORE=core.js -DWASM=core.wasm -DOUTPUT=index.html -DSERVED=served
#         [-DTERSER=/usr/bin/terser] -P inline.cmake
cmake_minimum_required(VERSION 3.22)
file(READ ${SOURCE}/page.html page)
file(READ ${SOURCE}/page.css style)
file(READ ${SOURCE}/icon.svg icon)
get_filename_component(core_name ${CORE} NAME)
get_filename_component(wasm_name ${WASM} NAME)

# A script's text, minified where terser is at hand (the head's scripts only have their
# names shortened: folding their constants would drop what the placeholders become).
function(script_text variable file)
    if(TERSER)
        # Debian's terser finds its modules there, whichever node runs it.
        set(ENV{NODE_PATH} "/usr/share/nodejs:$ENV{NODE_PATH}")
        execute_process(COMMAND ${TERSER} ${file} ${ARGN} OUTPUT_VARIABLE text RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "terser could not minify ${file}")
        endif()
    else()
        file(READ ${file} text)
    endif()
    set(${variable} "${text}" PARENT_SCOPE)
endfunction()
script_text(core ${CORE} --compress --mangle)
# The page's script is written in parts by concern, which share one module scope: joined
# in this order, start-up last, they are the one script the page runs.
set(page_parts painting menu panels pointer member start)
set(joined "")
foreach(part ${page_parts})
    file(READ ${SOURCE}/page/${part}.js text)
    string(APPEND joined "${text}\n")
endforeach()
get_filename_component(joined_dir ${OUTPUT} DIRECTORY)
file(WRITE ${joined_dir}/page.js "${joined}")
script_text(script ${joined_dir}/page.js --module --compress --mangle)
script_text(unpack ${SOURCE}/unpackcore.js --mangle)
script_text(fetch ${SOURCE}/fetchcore.js --mangle)

# The icon as an SVG data address: only these characters need escaping there.
string(REPLACE "%" "%25" icon "${icon}")
string(REPLACE "#" "%23" icon "${icon}")
string(REPLACE "\"" "'" icon "${icon}")
string(REPLACE "<" "%3C" icon "${icon}")
string(REPLACE ">" "%3E" icon "${icon}")
string(REPLACE "\n" " " icon "${icon}")

foreach(part core script unpack fetch)
    if("${${part}}" MATCHES "</script")
        message(FATAL_ERROR "the ${part} would end its script element early")
    endif()
endforeach()

string(REPLACE "/*@STYLE@*/" "${style}" page "${page}")
string(REPLACE "//@SCRIPT@" "${script}" page "${page}")
string(REPLACE "@ICON@" "data:image/svg+xml,${icon}" page "${page}")

# gzip -n writes no name and no time: the same module gives the same page.
execute_process(COMMAND gzip -9 -n -c ${WASM} COMMAND base64 --wrap=0
                OUTPUT_VARIABLE packed RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "could not pack ${WASM} for the one-file page")
endif()
string(REPLACE "@WASM_GZIP_BASE64@" "${packed}" unpack "${unpack}")
string(REPLACE "//@COMPILE@" "${unpack}" one_file "${page}")
string(REPLACE "//@CORE@" "${core}" one_file "${one_file}")
file(WRITE ${OUTPUT} "${one_file}")

string(REPLACE "@WASM_FILE@" "${wasm_name}" fetch "${fetch}")
string(REPLACE "//@COMPILE@" "${fetch}" served "${page}")
string(REPLACE "<script>//@CORE@</script>" "<script src=\"${core_name}\"></script>" served "${served}")
file(MAKE_DIRECTORY ${SERVED})
file(WRITE ${SERVED}/index.html "${served}")
file(WRITE ${SERVED}/${core_name} "${core}")
file(COPY_FILE ${WASM} ${SERVED}/${wasm_name} ONLY_IF_DIFFERENT)
