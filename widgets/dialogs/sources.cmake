# Dialog base and common dialogs.
set(sources
    pxabstractdialog.cpp
    pxquestiondlg.cpp
    pxacceptdlg.cpp
    pxprogressdlg.cpp
    pxinputdlg.cpp
    pxselecturldlg.cpp
    pxselectdocumentnamedlg.cpp
    # File browser, file dialog, theme, language, about and converter dialogs.
    pxfilesystemitem.cpp
    pxfilesystemwidget.cpp
    pxpreviewftrame.cpp
    pxopensavefiledlg.cpp
    pxchoosestyledlg.cpp
    pxlangsdlg.cpp
    pxaboutdlg.cpp
    pxconvertersettings.cpp
    # Classroom-server list and server documents.
    pxserversettingsdlg.cpp
    pxservermanager.cpp
    pxselectdocumensdlg.cpp
    # Welcome page and its start tiles.
    pxwidgetscreen.cpp
    pxstartbutton.cpp
    pxwelcomepage.cpp
)
