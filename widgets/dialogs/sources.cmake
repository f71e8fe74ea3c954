# Dialog base and common dialogs.
set(sources
    pxabstractdialog.cpp
    pxquestiondlg.cpp
    pxacceptdlg.cpp
    pxprogressdlg.cpp
    pxinputdlg.cpp
    pxselecturldlg.cpp
    pxselectdocumentnamedlg.cpp
)
