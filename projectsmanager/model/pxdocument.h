#pragma once

#include <QDateTime>
#include <QString>
#include "model/pxarchelement.h"
#include "model/pxdocumentserverinfo.h"
#include "pxprojectsmanagerlib_export.h"

// The root arch element of an open lesson document: name, author, file, origin, server
// copy and the temporary folder holding its document.xml and resources while it is open.
class PXPROJECTSMANAGERLIB_EXPORT PxDocument : public PxArchElement
{
    Q_OBJECT
public:
    enum { Type = QGraphicsItem::UserType + 21 };
    enum PxDocumentDestinationStatus { ServerDocument = 1, LocalDocument = 2, NewDocument = 3 };
    enum PxDocumentChangedState { ChangeReported = 1, ChangeIgnored = 2 };

    explicit PxDocument(PxProjectsManager *manager);
    ~PxDocument() override;

    int type() const override;
    void reconstruct(QString folder, QDomElement &element) override;

    QString name() const;
    void setName(QString name);
    QString author() const;
    void setAuthor(QString author);
    QString fileName() const;
    // Moves the manager's file watching from the old file to the new one.
    void setFileName(QString fileName);
    bool readOnly() const;
    void setReadOnly(bool readOnly);
    bool isModified() const;
    void setIsModified(bool modified);
    PxDocumentServerInfo serverInfo() const;
    void setServerInfo(PxDocumentServerInfo info);
    QDateTime lastDumpTime() const;
    QString tmpPath() const;
    // An empty path is ignored.
    void setTmpPath(QString path);
    PxDocumentDestinationStatus destination() const;
    void setDestination(PxDocumentDestinationStatus destination);
    PxDocumentChangedState changeState() const;
    void setChangeState(PxDocumentChangedState state);
    bool isControlChanging() const;
    void setToControlChanging(bool control);
    void setAddForFileControl(bool);

signals:
    void nameChanged();
    void authorNameChanged();
    void fileNameChanged();
    void idChanged();

private:
    bool m_controlChanging = true;
    PxDocumentChangedState m_changeState = ChangeReported;
    QString m_name = QLatin1String("");
    QString m_author;
    QString m_fileName = QLatin1String("");
    bool m_readOnly = false;
    bool m_modified = false;
    PxDocumentServerInfo m_serverInfo;
    QDateTime m_lastDumpTime;
    QString m_tmpPath;
    PxDocumentDestinationStatus m_destination = NewDocument;
};
