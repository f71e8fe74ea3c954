px_projects_manager_part(SOURCES
    pxstretchedpixmap.cpp
    pxgraphicspixmapitem.cpp)
