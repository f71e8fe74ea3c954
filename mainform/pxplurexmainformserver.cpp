// Page and element templates, and documents saved to and opened from
// classroom servers.

#include "pxplurexmainform.h"

#include <QDebug>

#include "pxclientsmanager.h"

void PxPlurexMainForm::registerSharingCommands()
{
}

void PxPlurexMainForm::cmdOpenFromServer()
{
    if (!clientsManager)
        return;
    // The server list dialog is not part of this build yet.
    qDebug() << "Command" << m_runningCommand << "is not available in this build yet";
}

short PxPlurexMainForm::loadDocumentRemote(PxServerProperty, QString name)
{
    qDebug() << "Opening" << name << "from a server is not available in this build yet";
    return -99;
}

short PxPlurexMainForm::saveToRemote()
{
    qDebug() << "Saving to a classroom server is not available in this build yet";
    return -15;
}

void PxPlurexMainForm::onFromServerDocumentChanged(PxTcpClient *, QString name)
{
    qDebug() << "Reloading" << name << "from its server is not available in this build yet";
}
