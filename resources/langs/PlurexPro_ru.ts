<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="ru_RU">
<context>
    <name>PxAbstractAnswer</name>
    <message>
        <source>Text</source>
        <translation>Текст</translation>
    </message>
</context>
<context>
    <name>PxAbstractQuestion</name>
    <message>
        <source>It's correct</source>
        <translation>Это правильно</translation>
    </message>
    <message>
        <source>It's incorrect</source>
        <translation>Это неправильно</translation>
    </message>
    <message>
        <source>Markers:</source>
        <translation>Метки:</translation>
    </message>
    <message>
        <source>Score: </source>
        <translation>Баллы: </translation>
    </message>
    <message>
        <source>Essay</source>
        <translation>Эссе</translation>
    </message>
    <message>
        <source>New question</source>
        <translation>Новый вопрос</translation>
    </message>
    <message>
        <source>Multy selection</source>
        <translation>Несколько ответов</translation>
    </message>
    <message>
        <source>Number input</source>
        <translation>Ввод числа</translation>
    </message>
    <message>
        <source>Single selection</source>
        <translation>Один ответ</translation>
    </message>
    <message>
        <source>Text input</source>
        <translation>Ввод текста</translation>
    </message>
    <message>
        <source>Yes or No</source>
        <translation>Да или нет</translation>
    </message>
</context>
<context>
    <name>PxAcceptDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Диалог</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>Текст</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>text</source>
        <translation>текст</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>PxChooseStyleDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Диалог</translation>
    </message>
    <message>
        <source>Choose style</source>
        <translation>Выбор оформления</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Color theme</source>
        <translation>Цветовая тема</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>PxLangsDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Диалог</translation>
    </message>
    <message>
        <source>Choose language</source>
        <translation>Выбор языка</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Язык</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>Русский</source>
        <translation>Русский</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>PxOpenSaveFileDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Диалог</translation>
    </message>
    <message>
        <source>Choose file</source>
        <translation>Выбор файла</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Up to level</source>
        <translation>На уровень выше</translation>
    </message>
    <message>
        <source>Create folder</source>
        <translation>Создать папку</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>Имя файла</translation>
    </message>
    <message>
        <source>Extensions</source>
        <translation>Типы файлов</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранение</translation>
    </message>
    <message>
        <source>Directory</source>
        <translation>Папка</translation>
    </message>
    <message>
        <source>The file "%1" already exists.
Do you want to replace it?</source>
        <translation>Файл «%1» уже существует.
Заменить его?</translation>
    </message>
    <message>
        <source>Choose a file in the list.</source>
        <translation>Выберите файл в списке.</translation>
    </message>
    <message>
        <source>Choose a folder to save the file in.</source>
        <translation>Выберите папку для сохранения файла.</translation>
    </message>
    <message>
        <source>New Dirrectory</source>
        <translation>Новая папка</translation>
    </message>
    <message>
        <source>Input name of new dirrectory</source>
        <translation>Введите имя новой папки</translation>
    </message>
    <message>
        <source>The folder "%1" could not be created.</source>
        <translation>Не удалось создать папку «%1».</translation>
    </message>
</context>
<context>
    <name>PxProgressDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Диалог</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Выполнение</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>Пожалуйста, подождите...</translation>
    </message>
    <message>
        <source>%p%</source>
        <translation>%p%</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>PxQuestionDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Диалог</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Информация</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Information Message</source>
        <translation>Сообщение</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
</context>
<context>
    <name>PxQuestionTypeDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Диалог</translation>
    </message>
    <message>
        <source>Choose question type</source>
        <translation>Выбор типа вопроса</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Single Selection</source>
        <translation>Один ответ</translation>
    </message>
    <message>
        <source>Multy selection</source>
        <translation>Несколько ответов</translation>
    </message>
    <message>
        <source>Numeric input</source>
        <translation>Ввод числа</translation>
    </message>
    <message>
        <source>Text input</source>
        <translation>Ввод текста</translation>
    </message>
    <message>
        <source>Sequencing</source>
        <translation>Порядок</translation>
    </message>
    <message>
        <source>Yes or No</source>
        <translation>Да или нет</translation>
    </message>
    <message>
        <source>Essay</source>
        <translation>Эссе</translation>
    </message>
    <message>
        <source>Pairs</source>
        <translation>Пары</translation>
    </message>
    <message>
        <source>Nested answers</source>
        <translation>Вложенные ответы</translation>
    </message>
    <message>
        <source>Word bank</source>
        <translation>Банк слов</translation>
    </message>
    <message>
        <source>Fill in the blank</source>
        <translation>Заполнить пропуск</translation>
    </message>
    <message>
        <source>Active area</source>
        <translation>Активная область</translation>
    </message>
    <message>
        <source>Likert scale</source>
        <translation>Шкала Лайкерта</translation>
    </message>
    <message>
        <source>Tables</source>
        <translation>Таблицы</translation>
    </message>
</context>
<context>
    <name>PxQuizsmith3000MainWnd</name>
    <message>
        <source>PlurexPro</source>
        <translation>PlurexPro</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Open test</source>
        <translation>Открыть тест</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Импорт</translation>
    </message>
    <message>
        <source>Save test</source>
        <translation>Сохранить тест</translation>
    </message>
    <message>
        <source>Test preview</source>
        <translation>Просмотр теста</translation>
    </message>
    <message>
        <source>Test settings</source>
        <translation>Настройки теста</translation>
    </message>
    <message>
        <source>Test description</source>
        <translation>Описание теста</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>Add theme</source>
        <translation>Добавить тему</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Add question</source>
        <translation>Добавить вопрос</translation>
    </message>
    <message>
        <source>Question list</source>
        <translation>Список вопросов</translation>
    </message>
    <message>
        <source>Delete question</source>
        <translation>Удалить вопрос</translation>
    </message>
    <message>
        <source>Total test  score:</source>
        <translation>Всего баллов за тест:</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Всего</translation>
    </message>
    <message>
        <source>Selected question</source>
        <translation>Выбранный вопрос</translation>
    </message>
    <message>
        <source>Add picture</source>
        <translation>Добавить рисунок</translation>
    </message>
    <message>
        <source>Add pxf element</source>
        <translation>Добавить объект pxf</translation>
    </message>
    <message>
        <source>Add answer</source>
        <translation>Добавить ответ</translation>
    </message>
    <message>
        <source>Up answer</source>
        <translation>Ответ выше</translation>
    </message>
    <message>
        <source>Down answer</source>
        <translation>Ответ ниже</translation>
    </message>
    <message>
        <source>Answers list</source>
        <translation>Список ответов</translation>
    </message>
    <message>
        <source>Add object</source>
        <translation>Добавить объект</translation>
    </message>
    <message>
        <source>Delete answer</source>
        <translation>Удалить ответ</translation>
    </message>
    <message>
        <source>№</source>
        <translation>№</translation>
    </message>
    <message>
        <source>Answer text</source>
        <translation>Текст ответа</translation>
    </message>
    <message>
        <source>Score</source>
        <translation>Баллы</translation>
    </message>
    <message>
        <source>Question settings</source>
        <translation>Настройки вопроса</translation>
    </message>
    <message>
        <source>Hide settings</source>
        <translation>Скрыть настройки</translation>
    </message>
    <message>
        <source>Notify</source>
        <translation>Сообщения</translation>
    </message>
    <message>
        <source>Tries</source>
        <translation>Попытки</translation>
    </message>
    <message>
        <source>Shuffling</source>
        <translation>Перемешивание</translation>
    </message>
    <message>
        <source>Passing Score</source>
        <translation>Проходной балл</translation>
    </message>
    <message>
        <source>Correct</source>
        <translation>Верно</translation>
    </message>
    <message>
        <source>Correct answer</source>
        <translation>Правильный ответ</translation>
    </message>
    <message>
        <source>on</source>
        <translation>вкл</translation>
    </message>
    <message>
        <source>off</source>
        <translation>выкл</translation>
    </message>
    <message>
        <source>Incorrect</source>
        <translation>Неверно</translation>
    </message>
    <message>
        <source>Question Score</source>
        <translation>Баллы за вопрос</translation>
    </message>
    <message>
        <source>Incorrect answer</source>
        <translation>Неправильный ответ</translation>
    </message>
    <message>
        <source>Plurex Document (*.pxf)</source>
        <translation>Документ Plurex (*.pxf)</translation>
    </message>
    <message>
        <source>Show settings</source>
        <translation>Показать настройки</translation>
    </message>
    <message>
        <source>Do you really want to close test?</source>
        <translation>Вы действительно хотите закрыть тест?</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Внимание</translation>
    </message>
    <message>
        <source>Do you want to save test?</source>
        <translation>Сохранить тест?</translation>
    </message>
    <message>
        <source>Application close</source>
        <translation>Закрытие программы</translation>
    </message>
    <message>
        <source>Application PlurexPro will be closed! Are you sure?</source>
        <translation>Программа PlurexPro будет закрыта! Вы уверены?</translation>
    </message>
    <message>
        <source>Load tests from server not support now!</source>
        <translation>Загрузка тестов с сервера пока не поддерживается!</translation>
    </message>
    <message>
        <source>This file not found!</source>
        <translation>Файл не найден!</translation>
    </message>
    <message>
        <source>Setting language</source>
        <translation>Выбор языка</translation>
    </message>
    <message>
        <source>Restart application needed 
for apply new language. 
Restart now?</source>
        <translation>Чтобы применить новый язык, 
нужно перезапустить программу. 
Перезапустить сейчас?</translation>
    </message>
    <message>
        <source>Correct numeric character</source>
        <translation>Правильное число</translation>
    </message>
    <message>
        <source>Correct text</source>
        <translation>Правильный текст</translation>
    </message>
    <message>
        <source>Answer for this question will be writen by respondent</source>
        <translation>Ответ на этот вопрос пишет сам отвечающий</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>Picture Files (*.bmp *.jpg *.jpeg *.png)</source>
        <translation>Рисунки (*.bmp *.jpg *.jpeg *.png)</translation>
    </message>
    <message>
        <source>One of several data fields are empty!</source>
        <translation>Не заполнены нужные данные!</translation>
    </message>
    <message>
        <source>Path is not chosen.Test will not be saved!</source>
        <translation>Путь не выбран. Тест не будет сохранён!</translation>
    </message>
    <message>
        <source>The test could not be written!</source>
        <translation>Не удалось записать тест!</translation>
    </message>
    <message>
        <source>Error in zip function!</source>
        <translation>Ошибка упаковки архива!</translation>
    </message>
    <message>
        <source>Path is not chosen.Test will not be loaded!</source>
        <translation>Путь не выбран. Тест не будет загружен!</translation>
    </message>
    <message>
        <source>Loading test...</source>
        <translation>Загрузка теста...</translation>
    </message>
    <message>
        <source>Unknown object!</source>
        <translation>Неизвестный объект!</translation>
    </message>
    <message>
        <source>Object is not a test!</source>
        <translation>Объект не является тестом!</translation>
    </message>
    <message>
        <source>Document has wrong format or corrupted.</source>
        <translation>Документ имеет неверный формат или повреждён.</translation>
    </message>
    <message>
        <source>Loading preview...</source>
        <translation>Подготовка просмотра...</translation>
    </message>
    <message>
        <source>Single selection</source>
        <translation>Один ответ</translation>
    </message>
    <message>
        <source>Multy selection</source>
        <translation>Несколько ответов</translation>
    </message>
    <message>
        <source>Number input</source>
        <translation>Ввод числа</translation>
    </message>
    <message>
        <source>Text input</source>
        <translation>Ввод текста</translation>
    </message>
    <message>
        <source>Yes or No</source>
        <translation>Да или нет</translation>
    </message>
    <message>
        <source>Essay</source>
        <translation>Эссе</translation>
    </message>
</context>
<context>
    <name>PxTestItem</name>
    <message>
        <source>New test</source>
        <translation>Новый тест</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Описание</translation>
    </message>
</context>
<context>
    <name>PxTestPlayerDlg3000</name>
    <message>
        <source>Dialog</source>
        <translation>Диалог</translation>
    </message>
    <message>
        <source>Test player</source>
        <translation>Прохождение теста</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Выполнение</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Previous step</source>
        <translation>Предыдущий шаг</translation>
    </message>
    <message>
        <source>Finish test</source>
        <translation>Завершить тест</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Завершить</translation>
    </message>
    <message>
        <source>Next step</source>
        <translation>Следующий шаг</translation>
    </message>
</context>
<context>
    <name>PxTestPlayerWidget3000</name>
    <message>
        <source>Dialog</source>
        <translation>Диалог</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Описание</translation>
    </message>
    <message>
        <source>Unknown object!</source>
        <translation>Неизвестный объект!</translation>
    </message>
    <message>
        <source>Object is not a test!</source>
        <translation>Объект не является тестом!</translation>
    </message>
    <message>
        <source>You are scores </source>
        <translation>Вы набрали </translation>
    </message>
    <message>
        <source> of </source>
        <translation> из </translation>
    </message>
    <message>
        <source> score points!</source>
        <translation> баллов!</translation>
    </message>
    <message>
        <source>Test is passed!</source>
        <translation>Тест пройден!</translation>
    </message>
    <message>
        <source>Test failed!</source>
        <translation>Тест не пройден!</translation>
    </message>
    <message>
        <source>Sending result...</source>
        <translation>Отправка результата...</translation>
    </message>
    <message>
        <source>The result was not sent. </source>
        <translation>Результат не отправлен. </translation>
    </message>
</context>
<context>
    <name>PxTestResultSender</name>
    <message>
        <source>No result service is set up.</source>
        <translation>Сервис результатов не настроен.</translation>
    </message>
    <message>
        <source>The result service address is not valid.</source>
        <translation>Неверный адрес сервиса результатов.</translation>
    </message>
    <message>
        <source>The result service did not answer in time.</source>
        <translation>Сервис результатов не ответил вовремя.</translation>
    </message>
    <message>
        <source>The result service answered with status %1.</source>
        <translation>Сервис результатов ответил со статусом %1.</translation>
    </message>
    <message>
        <source>The result service could not be reached.</source>
        <translation>Сервис результатов недоступен.</translation>
    </message>
</context>
<context>
    <name>PxTestSettingsDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Диалог</translation>
    </message>
    <message>
        <source>Test settings</source>
        <translation>Настройки теста</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Test name</source>
        <translation>Название теста</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Описание</translation>
    </message>
    <message>
        <source>Questionary</source>
        <translation>Анкета</translation>
    </message>
    <message>
        <source>End point address</source>
        <translation>Адрес для результатов</translation>
    </message>
    <message>
        <source>Time unlimited</source>
        <translation>Без ограничения времени</translation>
    </message>
    <message>
        <source>Time limited</source>
        <translation>Ограничение времени</translation>
    </message>
    <message>
        <source>(sec)</source>
        <translation>(сек)</translation>
    </message>
    <message>
        <source>Tries</source>
        <translation>Попытки</translation>
    </message>
    <message>
        <source>Accuracy ,%</source>
        <translation>Порог прохождения, %</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>PxWelcomePage</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>Recent documents</source>
        <translation>Последние документы</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>Документ</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Дата</translation>
    </message>
    <message>
        <source>Other documents</source>
        <translation>Другие документы</translation>
    </message>
    <message>
        <source>Remote libraries</source>
        <translation>Удалённые библиотеки</translation>
    </message>
    <message>
        <source>Library</source>
        <translation>Библиотека</translation>
    </message>
    <message>
        <source>Other library</source>
        <translation>Другая библиотека</translation>
    </message>
    <message>
        <source>Plurex Pro</source>
        <translation>Plurex Pro</translation>
    </message>
    <message>
        <source>Interactive lessons and tests for the classroom</source>
        <translation>Уроки и тесты для класса</translation>
    </message>
    <message>
        <source>Welcome!</source>
        <translation>Добро пожаловать!</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>Выбрать</translation>
    </message>
    <message>
        <source>language</source>
        <translation>язык</translation>
    </message>
    <message>
        <source>style</source>
        <translation>стиль</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Новый</translation>
    </message>
    <message>
        <source>curse</source>
        <translation>курс</translation>
    </message>
    <message>
        <source>test</source>
        <translation>тест</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
</context>
</TS>