# Puts the page together twice from the same parts:
# - OUTPUT, the one-file page: style, scripts and icon inside the HTML, the cores'
#   WebAssembly modules too (gzipped, in base64), so that the one file is the whole program
#   and opens from disk: the first module (FIRST, FIRST_WASM) in the head, the whole core
#   (CORE, WASM) at the end as text, taken up after the first plot, with the inflater for
#   browsers that cannot unpack them themselves;
# - SERVED, a folder for a web server: index.html with the cores' scripts and modules as
#   files beside it, so that the browser compiles each module as it arrives and caches them.
# Both carry the window's design as the whole core gives it, which NODE asks it for.
# ESBUILD bundles the page's script from its modules (page/): the start-up's (start.js),
# which draws the first plot, and the views' (views.js), taken up with the whole core; with
# MINIFY it minifies them and the other scripts.
#   cmake -DSOURCE=web -DCORE=core.js -DWASM=core.wasm -DFIRST=first.js -DFIRST_WASM=first.wasm
#         -DNODE=/usr/bin/node -DESBUILD=/usr/bin/esbuild -DOUTPUT=index.html -DSERVED=served
#         [-DMINIFY=ON] -P inline.cmake
cmake_minimum_required(VERSION 3.22)
file(READ ${SOURCE}/page.html page)
file(READ ${SOURCE}/page.css style)
file(READ ${SOURCE}/icon.svg icon)
# The style without its comments and indentation, which the browser needs not read.
string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" style "${style}")
string(REGEX REPLACE "\n[ \t]*" "\n" style "${style}")
string(REGEX REPLACE "\n+" "\n" style "${style}")
get_filename_component(core_name ${CORE} NAME)
get_filename_component(wasm_name ${WASM} NAME)
get_filename_component(first_name ${FIRST} NAME)
get_filename_component(first_wasm_name ${FIRST_WASM} NAME)

# A script's text from esbuild: with BUNDLE, a module's bundle with everything it imports,
# strict as modules are, its exports left in GLOBAL if given; else a script as it is, its
# top-level names kept, which the other scripts call.
function(script_text variable file)
    cmake_parse_arguments(PARSE_ARGV 2 script "BUNDLE" "GLOBAL" "")
    set(options --log-level=warning)
    # A quoted argument: a list would split the banner at its semicolon.
    set(banner "--banner:js=")
    if(script_BUNDLE)
        list(APPEND options --bundle --format=iife)
        set(banner "--banner:js='use strict';")
    endif()
    if(script_GLOBAL)
        list(APPEND options --global-name=${script_GLOBAL})
    endif()
    if(MINIFY)
        list(APPEND options --minify)
    endif()
    execute_process(COMMAND ${ESBUILD} ${file} ${options} "${banner}"
                    OUTPUT_VARIABLE text RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "esbuild could not take ${file}")
    endif()
    set(${variable} "${text}" PARENT_SCOPE)
endfunction()
script_text(core ${CORE})
script_text(first ${FIRST})
# The start-up's script, which draws the first plot, and the views', taken up with the whole
# core, which the head's script hands the start-up.
script_text(script ${SOURCE}/page/start.js BUNDLE)
script_text(views ${SOURCE}/page/views.js BUNDLE GLOBAL functionGraphsViews)
script_text(unpack ${SOURCE}/unpackcore.js)
script_text(fetch ${SOURCE}/fetchcore.js)
script_text(inflate ${SOURCE}/inflate.js)

# The names the page's own scripts read from its global scope, beside the page: a page test
# checks that the browser has each, so that a name a module neither declares nor imports
# fails there, whichever path uses it.
get_filename_component(build_dir ${OUTPUT} DIRECTORY)
set(scripts "")
foreach(part script views unpack fetch inflate)
    file(WRITE ${build_dir}/page-scripts/${part}.js "${${part}}")
    list(APPEND scripts ${build_dir}/page-scripts/${part}.js)
endforeach()
# Debian's node modules (acorn-globals) are found there, whichever node runs it.
set(ENV{NODE_PATH} "/usr/share/nodejs:$ENV{NODE_PATH}")
execute_process(COMMAND ${NODE} ${SOURCE}/globalsof.js ${scripts}
                OUTPUT_FILE ${build_dir}/page-globals.json RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "the page's scripts could not be read for their global names")
endif()

# The icon as an SVG data address: only these characters need escaping there.
string(REPLACE "%" "%25" icon "${icon}")
string(REPLACE "#" "%23" icon "${icon}")
string(REPLACE "\"" "'" icon "${icon}")
string(REPLACE "<" "%3C" icon "${icon}")
string(REPLACE ">" "%3E" icon "${icon}")
string(REPLACE "\n" " " icon "${icon}")

execute_process(COMMAND ${NODE} ${SOURCE}/designof.js ${CORE} ${WASM}
                OUTPUT_VARIABLE design RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "the core gave no design for the page")
endif()

foreach(part core first script views unpack fetch inflate design)
    if("${${part}}" MATCHES "</script")
        message(FATAL_ERROR "the ${part} would end its script element early")
    endif()
endforeach()
# Inside a script element, "<!--" can change where the element ends.
if("${core}" MATCHES "<!--")
    message(FATAL_ERROR "the core's script would be read wrongly inside the page")
endif()

string(REPLACE "/*@STYLE@*/" "${style}" page "${page}")
string(REPLACE "//@SCRIPT@" "${script}" page "${page}")
string(REPLACE "@ICON@" "data:image/svg+xml,${icon}" page "${page}")
string(REPLACE "@DESIGN@" "${design}" page "${page}")

# gzip -n writes no name and no time: the same module gives the same page.
function(packed_module variable wasm)
    execute_process(COMMAND gzip -9 -n -c ${wasm} COMMAND base64 --wrap=0
                    OUTPUT_VARIABLE packed RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "could not pack ${wasm} for the one-file page")
    endif()
    set(${variable} "${packed}" PARENT_SCOPE)
endfunction()
packed_module(first_packed ${FIRST_WASM})
packed_module(whole_packed ${WASM})
string(REPLACE "@FIRST_WASM_GZIP_BASE64@" "${first_packed}" unpack "${unpack}")
string(REPLACE "//@COMPILE@" "${unpack}" one_file "${page}")
string(REPLACE "//@CORE@" "${first}" one_file "${one_file}")
# A page from disk can have no worker to keep it, so it is not offered for installing.
string(REPLACE "@MANIFEST@\n" "" one_file "${one_file}")
string(REPLACE "@WHOLE_CORE@" "<script type=\"text/plain\" id=\"wholeCoreScript\">${core}</script>
<script type=\"text/plain\" id=\"wholeCoreModule\">${whole_packed}</script>
<script type=\"text/plain\" id=\"viewsScript\">${views}</script>
<script>${inflate}</script>" one_file "${one_file}")
file(WRITE ${OUTPUT} "${one_file}")

# The served files but the page and its worker are named by their content's hash, so that
# a new build is a new set of files, which the worker keeps apart from the last; the worker
# holds their names and, for its version, the page's hash, which covers them all.
function(hashed_name variable name hash)
    string(SUBSTRING ${hash} 0 12 hash)
    string(REGEX REPLACE "[.]([a-z]+)$" ".${hash}.\\1" name ${name})
    set(${variable} ${name} PARENT_SCOPE)
endfunction()
foreach(part core first views)
    string(SHA256 ${part}_hash "${${part}}")
endforeach()
file(SHA256 ${SOURCE}/icon.svg icon_hash)
file(SHA256 ${WASM} wasm_hash)
file(SHA256 ${FIRST_WASM} first_wasm_hash)
hashed_name(core_name ${core_name} ${core_hash})
hashed_name(first_name ${first_name} ${first_hash})
hashed_name(views_name page-views.js ${views_hash})
hashed_name(wasm_name ${wasm_name} ${wasm_hash})
hashed_name(first_wasm_name ${first_wasm_name} ${first_wasm_hash})
hashed_name(icon_name icon.svg ${icon_hash})
# The manifest that offers the served page for installing, with the program's name and icon.
file(READ ${SOURCE}/manifest.webmanifest manifest)
string(JSON title GET "${design}" title)
string(REPLACE "@NAME@" "${title}" manifest "${manifest}")
string(REPLACE "@ICON_FILE@" "${icon_name}" manifest "${manifest}")
string(SHA256 manifest_hash "${manifest}")
hashed_name(manifest_name manifest.webmanifest ${manifest_hash})
set(worker_name service-worker.js)

string(REPLACE "@FIRST_WASM_FILE@" "${first_wasm_name}" fetch "${fetch}")
string(REPLACE "@WASM_FILE@" "${wasm_name}" fetch "${fetch}")
string(REPLACE "@CORE_FILE@" "${core_name}" fetch "${fetch}")
string(REPLACE "@VIEWS_FILE@" "${views_name}" fetch "${fetch}")
string(REPLACE "@WORKER_FILE@" "${worker_name}" fetch "${fetch}")
string(REPLACE "//@COMPILE@" "${fetch}" served "${page}")
string(REPLACE "<script>//@CORE@</script>" "<script src=\"${first_name}\"></script>" served "${served}")
string(REPLACE "@WHOLE_CORE@" "" served "${served}")
string(REPLACE "@MANIFEST@" "<link rel=\"manifest\" href=\"${manifest_name}\">" served "${served}")

set(kept_names index.html ${first_name} ${first_wasm_name} ${core_name} ${wasm_name} ${views_name} ${manifest_name}
               ${icon_name})
list(JOIN kept_names " " kept_list)
string(SHA256 version "${served}")
string(SUBSTRING ${version} 0 12 version)
script_text(worker ${SOURCE}/service-worker.js)
string(REPLACE "@VERSION@" "${version}" worker "${worker}")
string(REPLACE "@FILES@" "${kept_list}" worker "${worker}")

file(MAKE_DIRECTORY ${SERVED})
# Nothing else: a file an earlier build wrote and this one does not is gone.
file(GLOB served_files ${SERVED}/*)
foreach(served_file ${served_files})
    get_filename_component(served_name ${served_file} NAME)
    if(NOT served_name IN_LIST kept_names AND NOT served_name STREQUAL worker_name)
        file(REMOVE ${served_file})
    endif()
endforeach()
file(WRITE ${SERVED}/index.html "${served}")
file(WRITE ${SERVED}/${core_name} "${core}")
file(WRITE ${SERVED}/${first_name} "${first}")
file(WRITE ${SERVED}/${views_name} "${views}")
file(WRITE ${SERVED}/${manifest_name} "${manifest}")
file(WRITE ${SERVED}/${worker_name} "${worker}")
file(COPY_FILE ${SOURCE}/icon.svg ${SERVED}/${icon_name} ONLY_IF_DIFFERENT)
file(COPY_FILE ${WASM} ${SERVED}/${wasm_name} ONLY_IF_DIFFERENT)
file(COPY_FILE ${FIRST_WASM} ${SERVED}/${first_wasm_name} ONLY_IF_DIFFERENT)
