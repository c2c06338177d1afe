# Puts the page together twice from the same parts:
# - OUTPUT, the one-file page: style, scripts and icon inside the HTML, the cores'
#   WebAssembly modules too (gzipped, in base64), so that the one file is the whole program
#   and opens from disk: the first module (FIRST, FIRST_WASM) in the head, the whole core
#   (CORE, WASM) at the end as text, taken up after the first plot, with the inflater for
#   browsers that cannot unpack them themselves;
# - SERVED, a folder for a web server: index.html with the cores' scripts and modules as
#   files beside it, so that the browser compiles each module as it arrives and caches them.
# Both carry the window's design as the whole core gives it, which NODE asks it for.
# With TERSER the scripts go in minified.
#   cmake -DSOURCE=web -DCORE=core.js -DWASM=core.wasm -DFIRST=first.js -DFIRST_WASM=first.wasm
#         -DNODE=/usr/bin/node -DOUTPUT=index.html -DSERVED=served [-DTERSER=/usr/bin/terser]
#         -P inline.cmake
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
script_text(first ${FIRST} --compress --mangle)
# The page's script is written in parts by concern, which share one scope. What the first
# plot needs (painting, start-up) runs as the page is read; the rest (the menu, the panels,
# the pointer) comes with the whole core after the first plot, as a script of its own whose
# installer the start-up calls through takeUpViews. The glue between the two is written
# here from the parts' own top-level names, so that neither lists the other's: the start-up
# declares the later parts' names it uses and takeUpViews fills them in; the installer
# takes the first parts' names the later ones use.
set(first_parts painting start)
set(later_parts menu panels pointer)
function(read_parts variable names_variable mutable_variable)
    set(text "")
    set(names "")
    set(mutable "")
    foreach(part ${ARGN})
        file(READ ${SOURCE}/page/${part}.js part_text)
        string(APPEND text "${part_text}\n")
        # A top-level name declared any other way would be missed, and found missing only
        # when the browser runs the line that uses it.
        if("\n${part_text}" MATCHES "\n((const|let|var) *[[{]|(async )?function *[*])[^\n]*")
            message(FATAL_ERROR "page/${part}.js: \"${CMAKE_MATCH_0}\": declare top-level names one by one")
        endif()
        string(REGEX MATCHALL "\n(async function|function|const|let|var|class) [A-Za-z_$][A-Za-z0-9_$]*" found
               "\n${part_text}")
        foreach(declaration ${found})
            string(REGEX REPLACE ".* " "" name "${declaration}")
            list(APPEND names ${name})
            if(declaration MATCHES "^\n(let|var) ")
                list(APPEND mutable ${name})
            endif()
        endforeach()
    endforeach()
    set(${variable} "${text}" PARENT_SCOPE)
    set(${names_variable} ${names} PARENT_SCOPE)
    set(${mutable_variable} ${mutable} PARENT_SCOPE)
endfunction()
read_parts(first_text first_names first_mutable ${first_parts})
read_parts(later_text later_names later_mutable ${later_parts})
# The names of one group that the other text uses. They cross as values, once: a name
# assigned again later could not be shared this way.
function(names_used variable text)
    # Lines of comment say nothing of which names are used.
    string(REGEX REPLACE "\n[ \t]*//[^\n]*" "\n" text "${text}")
    set(used "")
    foreach(name ${ARGN})
        # A use, not a property (.name) or a string ('name'); a spread (...name) is a use.
        string(REPLACE "$" "[$]" pattern "${name}")
        if("${text}" MATCHES "([^A-Za-z0-9_$.'\"]|[.][.][.])${pattern}[^A-Za-z0-9_$'\"]")
            if(name IN_LIST first_mutable OR name IN_LIST later_mutable)
                message(FATAL_ERROR "${name} is assigned again, so the page's parts cannot share it")
            endif()
            list(APPEND used ${name})
        endif()
    endforeach()
    list(JOIN used ", " joined)
    set(${variable} "${joined}" PARENT_SCOPE)
endfunction()
names_used(given "${later_text}" ${first_names})
names_used(taken "${first_text}" ${later_names})
get_filename_component(joined_dir ${OUTPUT} DIRECTORY)
if(NOT taken OR NOT given)
    message(FATAL_ERROR "the page's first and later parts should call each other")
endif()
file(WRITE ${joined_dir}/page.js "let ${taken};\n${first_text}
function takeUpViews(installViews) {
    [${taken}] = installViews([${given}]);
}\n")
script_text(script ${joined_dir}/page.js --module --compress --mangle)
# The later parts, and the member view's script, taken up with the whole core.
file(WRITE ${joined_dir}/page-views.js "function installPageViews(given) {
'use strict';
const [${given}] = given;
${later_text}
return [${taken}];
}\n")
file(READ ${SOURCE}/page/member.js member_text)
file(APPEND ${joined_dir}/page-views.js "${member_text}")
# Both are written here: a slip in the glue's syntax shows now, not in the browser. The
# page's script is checked as it runs, inside a strict function.
file(READ ${joined_dir}/page.js joined_text)
file(WRITE ${joined_dir}/page-check.js "(() => {\n'use strict';\n${joined_text}})();\n")
foreach(joined page-check.js page-views.js)
    execute_process(COMMAND ${NODE} --check ${joined_dir}/${joined} RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "${joined} as put together is not a valid script")
    endif()
endforeach()
script_text(views ${joined_dir}/page-views.js --compress --mangle)
script_text(unpack ${SOURCE}/unpackcore.js --mangle)
script_text(fetch ${SOURCE}/fetchcore.js --mangle)
script_text(inflate ${SOURCE}/inflate.js --compress --mangle)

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
string(REPLACE "@WHOLE_CORE@" "<script type=\"text/plain\" id=\"wholeCoreScript\">${core}</script>
<script type=\"text/plain\" id=\"wholeCoreModule\">${whole_packed}</script>
<script type=\"text/plain\" id=\"viewsScript\">${views}</script>
<script>${inflate}</script>" one_file "${one_file}")
file(WRITE ${OUTPUT} "${one_file}")

string(REPLACE "@FIRST_WASM_FILE@" "${first_wasm_name}" fetch "${fetch}")
string(REPLACE "@WASM_FILE@" "${wasm_name}" fetch "${fetch}")
string(REPLACE "@CORE_FILE@" "${core_name}" fetch "${fetch}")
string(REPLACE "@VIEWS_FILE@" "page-views.js" fetch "${fetch}")
string(REPLACE "//@COMPILE@" "${fetch}" served "${page}")
string(REPLACE "<script>//@CORE@</script>" "<script src=\"${first_name}\"></script>" served "${served}")
string(REPLACE "@WHOLE_CORE@" "" served "${served}")
file(MAKE_DIRECTORY ${SERVED})
# Nothing else: a file an earlier build wrote and this one does not is gone.
file(GLOB served_files ${SERVED}/*)
foreach(served_file ${served_files})
    get_filename_component(served_name ${served_file} NAME)
    if(NOT served_name MATCHES "^(index[.]html|page-views[.]js|${core_name}|${first_name}|${wasm_name}|${first_wasm_name})$")
        file(REMOVE ${served_file})
    endif()
endforeach()
file(WRITE ${SERVED}/index.html "${served}")
file(WRITE ${SERVED}/${core_name} "${core}")
file(WRITE ${SERVED}/${first_name} "${first}")
file(WRITE ${SERVED}/page-views.js "${views}")
file(COPY_FILE ${WASM} ${SERVED}/${wasm_name} ONLY_IF_DIFFERENT)
file(COPY_FILE ${FIRST_WASM} ${SERVED}/${first_wasm_name} ONLY_IF_DIFFERENT)
