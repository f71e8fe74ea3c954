# Package export: SCORM 2004, SCORM 1.2 and HTML5 packages built from template folders.
px_projects_manager_part(SOURCES
    pxscormmarkup.cpp
    pxscormplugin.cpp
    pxscormscenario.cpp
    LINKS PxProjectsZipLib)
