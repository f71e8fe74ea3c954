# Word-processor (.docx) import.
px_projects_manager_part(SOURCES
    pxdocxpart.cpp
    pxdocxparagraph.cpp
    pxdocxplugin.cpp
    LINKS PxProjectsZipLib)
