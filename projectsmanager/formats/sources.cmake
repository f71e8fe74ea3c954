# The native document file and its folder form: writer, document tree reader, identifiers.
px_projects_manager_part(SOURCES
    pxpxfidentifiers.cpp
    pxpxfitemreader.cpp
    pxpxfplugin.cpp
    LINKS PxProjectsZipLib)
