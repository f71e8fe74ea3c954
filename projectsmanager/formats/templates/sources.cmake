# Page and element templates of the native document file.
px_projects_manager_part(SOURCES
    pxpxfplugintemplates.cpp
    pxtemplateidentifiers.cpp)
