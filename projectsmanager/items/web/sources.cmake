# The web item: web pages, online videos and flash files shown through QtWebKit.
find_package(Qt5WebKitWidgets 5.212 REQUIRED)
# Callers of the library outside this folder include the web item's header too.
foreach(target Qt5::WebKitWidgets Qt5::WebKit)
    get_target_property(px_global ${target} IMPORTED_GLOBAL)
    if(NOT px_global)
        set_target_properties(${target} PROPERTIES IMPORTED_GLOBAL TRUE)
    endif()
endforeach()

px_projects_manager_part(SOURCES
    pxwebpage.cpp
    pxgraphicswebview.cpp
    pxgraphicswebitem.cpp
    LINKS Qt5::WebKitWidgets)
