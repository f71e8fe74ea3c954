px_projects_manager_part(SOURCES
    pxbase64text.cpp
    pxtextmetrics.cpp
    pxgtaphicstextitemprivate.cpp
    pxgtaphicstextitem.cpp)
