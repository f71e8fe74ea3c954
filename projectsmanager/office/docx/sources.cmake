# Word-processor (.docx) import.
px_projects_manager_part(SOURCES
    pxdocxparagraph.cpp
    pxdocxplugin.cpp
    LINKS PxProjectsZipLib)
