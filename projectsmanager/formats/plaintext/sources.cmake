# Plain-text import and export.
px_projects_manager_part(SOURCES
    pxplaintextplugin.cpp)
