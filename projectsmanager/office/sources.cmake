# Office import: presentations (.pptx) and their shared package helpers.
px_projects_manager_part(SOURCES
    pxofficexml.cpp
    pxpptxplugin.cpp
    LINKS PxProjectsZipLib Qt5::Xml Qt5::XmlPatterns)
