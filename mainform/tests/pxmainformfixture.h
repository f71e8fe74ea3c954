#pragma once

#include <QSizeF>
#include <QTemporaryDir>
#include "pxdocument.h"
#include "pxgraphicspageitem.h"
#include "pxpageelement.h"
#include "pxmodaldriver.h"
#include "pxplurexmainform.h"
#include "pxprojectsmanager.h"
#include "pxtestworkdir.h"

// The items of the window's current page, in the page's order.
inline QList<PxPageElement *> pxCurrentPageItems(PxPlurexMainForm *form)
{
    QList<PxPageElement *> items;
    PxGraphicsPageItem *page = form->projectsManager->currentPage();
    for (QGraphicsItem *child : page ? page->childItems() : QList<QGraphicsItem *>()) {
        if (auto *element = dynamic_cast<PxPageElement *>(child))
            items << element;
    }
    return items;
}

// A main window of its own for each test, with a fresh data folder, a folder for
// the files a test makes, and one current page of an open lesson.
struct PxMainFormFixture
{
    bool openWork()
    {
        m_work = new PxTestWorkDir;
        return m_work->isValid();
    }

    bool openWindow()
    {
        m_data = new QTemporaryDir;
        m_files = new QTemporaryDir;
        if (!m_data->isValid() || !m_files->isValid())
            return false;
        m_form = new PxPlurexMainForm(nullptr, m_data->path());
        m_form->resize(1000, 700);
        PxProjectsManager *pm = m_form->projectsManager;
        m_doc = pm->createDocument(QStringLiteral("Lesson"), false);
        m_page = pm->createPage(m_doc, QStringLiteral("Intro"), QSizeF(800, 600), QString(), false);
        m_page->setCurrent();
        return pm->currentPage() == m_page;
    }

    void closeWindow()
    {
        PxModalDriver::closeAllModals();
        delete m_form;
        m_form = nullptr;
        m_doc = nullptr;
        m_page = nullptr;
        delete m_files;
        m_files = nullptr;
        delete m_data;
        m_data = nullptr;
    }

    PxTestWorkDir *m_work = nullptr;
    QTemporaryDir *m_data = nullptr;
    QTemporaryDir *m_files = nullptr;
    PxPlurexMainForm *m_form = nullptr;
    PxDocument *m_doc = nullptr;
    PxGraphicsPageItem *m_page = nullptr;
};
