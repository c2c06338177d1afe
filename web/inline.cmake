# Puts the page together twice from the same parts:
# - OUTPUT, the one-file page: style, scripts and icon inside the HTML, the core's
#   WebAssembly module too (as base64), so that the one file is the whole program and
#   opens from disk;
# - SERVED, a folder for a web server: index.html with the core's script and module as
#   files beside it, so that the browser compiles the module as it arrives and caches both.
# With TERSER the scripts go in minified.
#   cmake -DSOURCE=web -DCORE=core.js -DWASM=core.wasm -DOUTPUT=index.html -DSERVED=served
#         [-DTERSER=/usr/bin/terser] -P inline.cmake
cmake_minimum_required(VERSION 3.22)
file(READ ${SOURCE}/page.html page)
file(READ ${SOURCE}/page.css style)
file(READ ${SOURCE}/icon.svg icon)
file(READ ${SOURCE}/compile.js compile)
get_filename_component(core_name ${CORE} NAME)
get_filename_component(wasm_name ${WASM} NAME)

function(script_text variable file)
    if(TERSER)
        # Debian's terser finds its modules there, whichever node runs it.
        set(ENV{NODE_PATH} "/usr/share/nodejs:$ENV{NODE_PATH}")
        execute_process(COMMAND ${TERSER} ${file} ${ARGN} --compress --mangle
                        OUTPUT_VARIABLE text RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "terser could not minify ${file}")
        endif()
    else()
        file(READ ${file} text)
    endif()
    set(${variable} "${text}" PARENT_SCOPE)
endfunction()
script_text(core ${CORE})
script_text(script ${SOURCE}/page.js --module)

# The icon as an SVG data address: only these characters need escaping there.
string(REPLACE "%" "%25" icon "${icon}")
string(REPLACE "#" "%23" icon "${icon}")
string(REPLACE "\"" "'" icon "${icon}")
string(REPLACE "<" "%3C" icon "${icon}")
string(REPLACE ">" "%3E" icon "${icon}")
string(REPLACE "\n" " " icon "${icon}")

foreach(part core script compile)
    if("${${part}}" MATCHES "</script")
        message(FATAL_ERROR "the ${part} would end its script element early")
    endif()
endforeach()

string(REPLACE "/*@STYLE@*/" "${style}" page "${page}")
string(REPLACE "//@SCRIPT@" "${script}" page "${page}")
string(REPLACE "@ICON@" "data:image/svg+xml,${icon}" page "${page}")

execute_process(COMMAND base64 --wrap=0 ${WASM} OUTPUT_VARIABLE wasm_base64 RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "could not encode ${WASM} as base64")
endif()
string(REPLACE "@WASM_BASE64@" "${wasm_base64}" inline_compile "${compile}")
string(REPLACE "@WASM_FILE@" "" inline_compile "${inline_compile}")
string(REPLACE "//@COMPILE@" "${inline_compile}" one_file "${page}")
string(REPLACE "//@CORE@" "${core}" one_file "${one_file}")
file(WRITE ${OUTPUT} "${one_file}")

string(REPLACE "@WASM_BASE64@" "" served_compile "${compile}")
string(REPLACE "@WASM_FILE@" "${wasm_name}" served_compile "${served_compile}")
string(REPLACE "//@COMPILE@" "${served_compile}" served "${page}")
string(REPLACE "<script>//@CORE@</script>" "<script src=\"${core_name}\"></script>" served "${served}")
file(MAKE_DIRECTORY ${SERVED})
file(WRITE ${SERVED}/index.html "${served}")
file(WRITE ${SERVED}/${core_name} "${core}")
file(COPY_FILE ${WASM} ${SERVED}/${wasm_name} ONLY_IF_DIFFERENT)
