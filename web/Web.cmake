# The browser build of salon (included by CMakeLists.txt under emcmake): salon.js and
# salon.wasm, with the game's assets packed into salon.data. tools/build-web.sh stages the
# assets (fonts subset, test scenes left out) and puts the page around it.
#   SALON_WEB_ASSETS  the staged assets folder packed into salon.data
# Optimisation comes from the caller (CMAKE_CXX_FLAGS / CMAKE_EXE_LINKER_FLAGS): -Oz -flto for
# the site, -O1 for the tests' quicker build.

set(SALON_WEB_ASSETS "${CMAKE_SOURCE_DIR}/assets" CACHE PATH "Assets folder packed into salon.data")

set(SALON_WEB_LINK
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  -sENVIRONMENT=web
  -sEXIT_RUNTIME=0
  -sEXPORTED_RUNTIME_METHODS=[UTF8ToString,stringToUTF8,lengthBytesUTF8]
  -sEXPORTED_FUNCTIONS=[_main,_malloc,_free]
  "SHELL:--preload-file ${SALON_WEB_ASSETS}@/assets"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/platform/navigation/web/NavigationBridge.js"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/platform/app/web/HostBridge.js")
target_link_options(salon PRIVATE ${SALON_WEB_LINK})
set_property(TARGET salon APPEND PROPERTY LINK_DEPENDS
  "${CMAKE_SOURCE_DIR}/src/platform/navigation/web/NavigationBridge.js"
  "${CMAKE_SOURCE_DIR}/src/platform/app/web/HostBridge.js")
if(EXISTS "${SALON_WEB_ASSETS}/.stamp")
  set_property(TARGET salon APPEND PROPERTY LINK_DEPENDS "${SALON_WEB_ASSETS}/.stamp")
endif()
