px_projects_manager_part(SOURCES
    pxpicturereader.cpp
    pxstretchedpixmap.cpp
    pxgraphicspixmapitem.cpp)
