# The test launcher: a caption and a button that asks the program to play a test file.
px_projects_manager_part(SOURCES
    pxgraphicstestitem.cpp)
