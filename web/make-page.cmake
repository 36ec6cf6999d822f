# Puts the page together: the template with the styles, the program's module gzip-compressed
# as base64, the desktop's script, the program's script and the assets as data: addresses, in
# one file, then has its scripts and styles minified (minify.js, under node).
# cmake -DTEMPLATE=page.html -DDESKTOP=desktop.js -DPROGRAM=pelmaro.js -DMODULE=pelmaro.wasm
#       -DASSETS=assets -DMINIFY=minify.js -DNODE=node -DPAGE=pelmaro.html -P make-page.cmake

function(data_url file type out)
    execute_process(COMMAND base64 -w0 ${file} OUTPUT_VARIABLE encoded RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "cannot read ${file}")
    endif()
    set(${out} "data:${type};base64,${encoded}" PARENT_SCOPE)
endfunction()

data_url(${ASSETS}/picture.jpg image/jpeg picture)
data_url(${ASSETS}/window-icon.ico image/x-icon window_icon)
data_url(${ASSETS}/icons/16.png image/png program_icon)
data_url(${ASSETS}/icons/32.png image/png program_icon_2x)
set(resources "var pelmaroResources = {\n    PICTURE: '${picture}',\n    WINDOWICON: '${window_icon}',\n    MAINICON: ['${program_icon}', '${program_icon_2x}'],\n};\n")

# No name and no time in the gzip header: the same module gives the same bytes.
execute_process(COMMAND gzip -9 -n -c ${MODULE} OUTPUT_FILE ${PAGE}.module.gz
    RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "cannot compress ${MODULE}")
endif()
execute_process(COMMAND base64 -w0 ${PAGE}.module.gz OUTPUT_VARIABLE module
    RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "cannot read ${PAGE}.module.gz")
endif()
file(REMOVE ${PAGE}.module.gz)

file(READ ${TEMPLATE} page)
file(READ ${DESKTOP} desktop)
file(READ ${PROGRAM} program)
foreach(script desktop program)
    string(FIND "${${script}}" "</script" closes)
    if(NOT closes EQUAL -1)
        message(FATAL_ERROR "${script} would end its <script> element early")
    endif()
endforeach()
string(REPLACE "/*PROGRAM_ICON*/" "${program_icon}" page "${page}")
string(REPLACE "/*RESOURCES*/" "${resources}" page "${page}")
string(REPLACE "/*DESKTOP*/" "${desktop}" page "${page}")
string(REPLACE "/*PROGRAM*/" "${program}" page "${page}")
string(REPLACE "/*MODULE*/" "${module}" page "${page}")
file(WRITE ${PAGE}.whole "${page}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
        ${NODE} ${MINIFY} ${PAGE}.whole ${PAGE}
    RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "cannot minify the page")
endif()
file(REMOVE ${PAGE}.whole)
