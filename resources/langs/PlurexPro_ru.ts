<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>Panels</name>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Add hyperlink</source>
        <translation>Добавить ссылку</translation>
    </message>
    <message>
        <source>Align centre</source>
        <translation>По центру</translation>
    </message>
    <message>
        <source>Align left</source>
        <translation>По левому краю</translation>
    </message>
    <message>
        <source>Align right</source>
        <translation>По правому краю</translation>
    </message>
    <message>
        <source>Alignment</source>
        <translation>Выравнивание</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Звук</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Полужирный</translation>
    </message>
    <message>
        <source>Change video address</source>
        <translation>Изменить адрес видео</translation>
    </message>
    <message>
        <source>Change web address</source>
        <translation>Изменить адрес страницы</translation>
    </message>
    <message>
        <source>Classroom server</source>
        <translation>Сервер класса</translation>
    </message>
    <message>
        <source>Colour theme</source>
        <translation>Цветовая тема</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>Документ</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Правка</translation>
    </message>
    <message>
        <source>Edit formula</source>
        <translation>Изменить формулу</translation>
    </message>
    <message>
        <source>Edit hyperlink</source>
        <translation>Изменить ссылку</translation>
    </message>
    <message>
        <source>Edit text</source>
        <translation>Изменить текст</translation>
    </message>
    <message>
        <source>error</source>
        <translation>ошибка</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Файл</translation>
    </message>
    <message>
        <source>Flash</source>
        <translation>Flash</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Шрифт</translation>
    </message>
    <message>
        <source>Font style</source>
        <translation>Начертание</translation>
    </message>
    <message>
        <source>Formula</source>
        <translation>Формула</translation>
    </message>
    <message>
        <source>Hyperlink</source>
        <translation>Ссылка</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Вставка</translation>
    </message>
    <message>
        <source>Insert text file</source>
        <translation>Вставить текстовый файл</translation>
    </message>
    <message>
        <source>Interface mode</source>
        <translation>Вид интерфейса</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Курсив</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Язык</translation>
    </message>
    <message>
        <source>Load element template</source>
        <translation>Загрузить шаблон объекта</translation>
    </message>
    <message>
        <source>Load slide template</source>
        <translation>Загрузить шаблон слайда</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>Закрепить</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Меню</translation>
    </message>
    <message>
        <source>New document</source>
        <translation>Новый документ</translation>
    </message>
    <message>
        <source>New project</source>
        <translation>Новый проект</translation>
    </message>
    <message>
        <source>New slide</source>
        <translation>Новый слайд</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Следующий слайд</translation>
    </message>
    <message>
        <source>Object properties</source>
        <translation>Свойства объекта</translation>
    </message>
    <message>
        <source>Online video</source>
        <translation>Видео из интернета</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>Open document</source>
        <translation>Открыть документ</translation>
    </message>
    <message>
        <source>Open from server</source>
        <translation>Открыть с сервера</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Рисунок</translation>
    </message>
    <message>
        <source>Plain text</source>
        <translation>Простой текст</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Предыдущий слайд</translation>
    </message>
    <message>
        <source>Remove hyperlink</source>
        <translation>Удалить ссылку</translation>
    </message>
    <message>
        <source>Replace audio</source>
        <translation>Заменить звук</translation>
    </message>
    <message>
        <source>Replace picture</source>
        <translation>Заменить рисунок</translation>
    </message>
    <message>
        <source>Replace test</source>
        <translation>Заменить тест</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Сохранить как</translation>
    </message>
    <message>
        <source>Save element template</source>
        <translation>Сохранить шаблон объекта</translation>
    </message>
    <message>
        <source>Save slide template</source>
        <translation>Сохранить шаблон слайда</translation>
    </message>
    <message>
        <source>Save to server</source>
        <translation>Сохранить на сервер</translation>
    </message>
    <message>
        <source>Scenario</source>
        <translation>Сценарий</translation>
    </message>
    <message>
        <source>Server list</source>
        <translation>Список серверов</translation>
    </message>
    <message>
        <source>Servers</source>
        <translation>Серверы</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Slide properties</source>
        <translation>Свойства слайда</translation>
    </message>
    <message>
        <source>Slides</source>
        <translation>Слайды</translation>
    </message>
    <message>
        <source>Strike out</source>
        <translation>Зачёркнутый</translation>
    </message>
    <message>
        <source>Table</source>
        <translation>Таблица</translation>
    </message>
    <message>
        <source>Templates</source>
        <translation>Шаблоны</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Тест</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Текст</translation>
    </message>
    <message>
        <source>Text colour</source>
        <translation>Цвет текста</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Подчёркнутый</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Отменить</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>Открепить</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Вид</translation>
    </message>
    <message>
        <source>Web</source>
        <translation>Веб</translation>
    </message>
    <message>
        <source>Web page</source>
        <translation>Веб-страница</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Увеличить</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Уменьшить</translation>
    </message>
</context>
<context>
    <name>PxAboutDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Диалог</translation>
    </message>
    <message>
        <source>About</source>
        <translation>О программе</translation>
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
        <source>Plurex Pro</source>
        <translation>Plurex Pro</translation>
    </message>
    <message>
        <source>Version:</source>
        <translation>Версия:</translation>
    </message>
    <message>
        <source>123</source>
        <translation>123</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
</context>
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
        <source>It&apos;s correct</source>
        <translation>Это правильно</translation>
    </message>
    <message>
        <source>It&apos;s incorrect</source>
        <translation>Это неправильно</translation>
    </message>
    <message>
        <source>Markers:</source>
        <translation>Метки:</translation>
    </message>
    <message>
        <source>Score: %1</source>
        <translation>Баллы: %1</translation>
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
        <source>Multiple selection</source>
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
    <name>PxAddFormulaDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Диалог</translation>
    </message>
    <message>
        <source>Formula editor</source>
        <translation>Редактор формул</translation>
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
        <source>MathML</source>
        <translation>MathML</translation>
    </message>
    <message>
        <source>Enter MathML code:</source>
        <translation>Введите код MathML:</translation>
    </message>
    <message>
        <source>LaTeX</source>
        <translation>LaTeX</translation>
    </message>
    <message>
        <source>WYSIWYG</source>
        <translation>Визуальный редактор</translation>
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
    <name>PxAddTableDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Диалог</translation>
    </message>
    <message>
        <source>Add table</source>
        <translation>Вставка таблицы</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Enter rows count</source>
        <translation>Число строк</translation>
    </message>
    <message>
        <source>Enter columns count</source>
        <translation>Число столбцов</translation>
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
        <source>Colour theme</source>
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
    <message>
        <source>base</source>
        <translation>Базовая</translation>
    </message>
    <message>
        <source>graphite</source>
        <translation>Графитовая</translation>
    </message>
    <message>
        <source>meadow</source>
        <translation>Луговая</translation>
    </message>
    <message>
        <source>plurex</source>
        <translation>Plurex</translation>
    </message>
    <message>
        <source>en</source>
        <comment>The code of the language of this translation (en, ru), never shown: the theme names are listed in its alphabetical order.</comment>
        <translation>ru</translation>
    </message>
</context>
<context>
    <name>PxConverterSettings</name>
    <message>
        <source>Dialog</source>
        <translation>Диалог</translation>
    </message>
    <message>
        <source>Converter settings</source>
        <translation>Настройки конвертера</translation>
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
        <source>Destination folder for converted files</source>
        <translation>Папка для преобразованных файлов</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Обзор...</translation>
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
        <source>The chosen folder does not exist.</source>
        <translation>Выбранная папка не существует.</translation>
    </message>
</context>
<context>
    <name>PxFaithfulText</name>
    <message>
        <source>This change could not be saved as the text shows it, so it was undone.</source>
        <translation>Это изменение нельзя сохранить так, как его показывает текст, поэтому оно отменено.</translation>
    </message>
    <message>
        <source>This text is too large to be shown whole, so it is kept as it is in the file and can&apos;t be changed here.</source>
        <translation>Этот текст слишком велик, чтобы показать его целиком, поэтому он сохраняется таким, как записан в файле, и изменить его здесь нельзя.</translation>
    </message>
    <message>
        <source>This text is too large to be shown with its formatting: only its words are shown. It is kept as it is in the file and can&apos;t be changed here.</source>
        <translation>Этот текст слишком велик, чтобы показать его с оформлением: показаны только его слова. Он сохраняется таким, как записан в файле, и изменить его здесь нельзя.</translation>
    </message>
    <message>
        <source>This text is too long to be shown whole: only its first words are shown, without their formatting. It is kept as it is in the file and can&apos;t be changed here.</source>
        <translation>Этот текст слишком длинный, чтобы показать его целиком: показаны только его первые слова, без оформления. Он сохраняется таким, как записан в файле, и изменить его здесь нельзя.</translation>
    </message>
    <message>
        <source>This text is shown simplified: it holds deeper tables, more pictures or longer lengths than a text is laid out with. It is saved as it was read, with your changes in it.</source>
        <translation>Этот текст показан упрощённым: в нём таблицы вложены глубже, рисунков больше или размеры длиннее, чем допускает раскладка текста. Он сохраняется таким, каким был прочитан, вместе с вашими изменениями.</translation>
    </message>
</context>
<context>
    <name>PxFontColorDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Диалог</translation>
    </message>
    <message>
        <source>Choose colour</source>
        <translation>Выбор цвета</translation>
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
        <source>Channels</source>
        <translation>Каналы</translation>
    </message>
    <message>
        <source>Palette</source>
        <translation>Палитра</translation>
    </message>
    <message>
        <source>R</source>
        <translation>R</translation>
    </message>
    <message>
        <source>Red channel</source>
        <translation>Красный</translation>
    </message>
    <message>
        <source>G</source>
        <translation>G</translation>
    </message>
    <message>
        <source>Green channel</source>
        <translation>Зелёный</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>Blue channel</source>
        <translation>Синий</translation>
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
    <name>PxFontSettingsDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Диалог</translation>
    </message>
    <message>
        <source>Font settings</source>
        <translation>Настройки шрифта</translation>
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
        <source>6</source>
        <translation>6</translation>
    </message>
    <message>
        <source>7</source>
        <translation>7</translation>
    </message>
    <message>
        <source>8</source>
        <translation>8</translation>
    </message>
    <message>
        <source>9</source>
        <translation>9</translation>
    </message>
    <message>
        <source>10</source>
        <translation>10</translation>
    </message>
    <message>
        <source>11</source>
        <translation>11</translation>
    </message>
    <message>
        <source>12</source>
        <translation>12</translation>
    </message>
    <message>
        <source>14</source>
        <translation>14</translation>
    </message>
    <message>
        <source>16</source>
        <translation>16</translation>
    </message>
    <message>
        <source>18</source>
        <translation>18</translation>
    </message>
    <message>
        <source>20</source>
        <translation>20</translation>
    </message>
    <message>
        <source>22</source>
        <translation>22</translation>
    </message>
    <message>
        <source>24</source>
        <translation>24</translation>
    </message>
    <message>
        <source>26</source>
        <translation>26</translation>
    </message>
    <message>
        <source>28</source>
        <translation>28</translation>
    </message>
    <message>
        <source>36</source>
        <translation>36</translation>
    </message>
    <message>
        <source>48</source>
        <translation>48</translation>
    </message>
    <message>
        <source>72</source>
        <translation>72</translation>
    </message>
    <message>
        <source>Font family</source>
        <translation>Шрифт</translation>
    </message>
    <message>
        <source>Font size</source>
        <translation>Размер</translation>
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
    <name>PxDrawing</name>
    <message>
        <source>The drawing is damaged.</source>
        <translation>Рисунок повреждён.</translation>
    </message>
    <message>
        <source>The drawing was not read: %1.</source>
        <translation>Рисунок не прочитан: %1.</translation>
    </message>
</context>
<context>
    <name>PxGraphicsDocumentTree</name>
    <message>
        <source>New project</source>
        <translation>Новый проект</translation>
    </message>
    <message>
        <source>New slide</source>
        <translation>Новый слайд</translation>
    </message>
    <message>
        <source>Close project/delete slide</source>
        <translation>Закрыть проект или удалить слайд</translation>
    </message>
    <message>
        <source>Project tree</source>
        <translation>Структура проекта</translation>
    </message>
</context>
<context>
    <name>PxGraphicsPixmapItem</name>
    <message>
        <source>Picture can&apos;t be shown</source>
        <translation>Не удаётся показать рисунок</translation>
    </message>
    <message>
        <source>Loading the picture...</source>
        <translation>Рисунок загружается...</translation>
    </message>
</context>
<context>
    <name>PxGraphicsSvgItem</name>
    <message>
        <source>Loading the picture...</source>
        <translation>Рисунок загружается...</translation>
    </message>
    <message>
        <source>Picture can&apos;t be shown</source>
        <translation>Не удаётся показать рисунок</translation>
    </message>
</context>
<context>
    <name>PxInputDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Диалог</translation>
    </message>
    <message>
        <source>Enter name</source>
        <translation>Введите имя</translation>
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
        <source>TextLabel</source>
        <translation>Текст</translation>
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
    <name>PxItemEffectsDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Диалог</translation>
    </message>
    <message>
        <source>Object properties</source>
        <translation>Свойства объекта</translation>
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
        <source>Position and transform</source>
        <translation>Положение и поворот</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Ширина</translation>
    </message>
    <message>
        <source>Pix</source>
        <translation>пикс.</translation>
    </message>
    <message>
        <source>Position X</source>
        <translation>Положение X</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Высота</translation>
    </message>
    <message>
        <source>Position Y</source>
        <translation>Положение Y</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Поворот</translation>
    </message>
    <message>
        <source>Degrees</source>
        <translation>град.</translation>
    </message>
    <message>
        <source>Overlay order</source>
        <translation>Порядок наложения</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Обычный</translation>
    </message>
    <message>
        <source>On top</source>
        <translation>Поверх всех</translation>
    </message>
    <message>
        <source>On bottom</source>
        <translation>Под всеми</translation>
    </message>
    <message>
        <source>upper</source>
        <translation>выше</translation>
    </message>
    <message>
        <source>lower</source>
        <translation>ниже</translation>
    </message>
    <message>
        <source>Graphics effects</source>
        <translation>Эффекты</translation>
    </message>
    <message>
        <source>Effect</source>
        <translation>Эффект</translation>
    </message>
    <message>
        <source>Shadow</source>
        <translation>Тень</translation>
    </message>
    <message>
        <source>Blur</source>
        <translation>Размытие</translation>
    </message>
    <message>
        <source>Default settings</source>
        <translation>По умолчанию</translation>
    </message>
    <message>
        <source>Offset X</source>
        <translation>Смещение X</translation>
    </message>
    <message>
        <source>Offset Y</source>
        <translation>Смещение Y</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Размер</translation>
    </message>
    <message>
        <source>Shadow colour</source>
        <translation>Цвет тени</translation>
    </message>
    <message>
        <source>--------------------</source>
        <translation>--------------------</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Чёрный</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Красный</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Синий</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Зелёный</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Жёлтый</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>Голубой</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>Фиолетовый</translation>
    </message>
    <message>
        <source>R</source>
        <translation>R</translation>
    </message>
    <message>
        <source>G</source>
        <translation>G</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>Blur radius</source>
        <translation>Радиус размытия</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Непрозрачность</translation>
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
    <name>PxLimitedTextEdit</name>
    <message>
        <source>This change could not be saved as the text shows it, so it was undone.</source>
        <translation>Это изменение нельзя сохранить так, как его показывает текст, поэтому оно отменено.</translation>
    </message>
</context>
<context>
    <name>PxOfficeRefusal</name>
    <message>
        <source>A part of the file declares entities that cannot be read.</source>
        <translation>Часть файла объявляет сущности, которые невозможно прочитать.</translation>
    </message>
    <message>
        <source>An element of the file holds more than %L1 attributes or %L2 parts, or one of its texts more than %L3 characters.</source>
        <translation>В одном из элементов файла больше %L1 атрибутов или %L2 частей либо в одном из его текстов больше %L3 символов.</translation>
    </message>
    <message>
        <source>A part of the file holds too many elements: an import reads at most %L1 elements and attributes of a part, or one for every two characters of a document&apos;s text.</source>
        <translation>В части файла слишком много элементов: при импорте читается не более %L1 элементов и атрибутов части или один на каждые два символа текста документа.</translation>
    </message>
    <message>
        <source>A part of the file is nested deeper than %L1 levels.</source>
        <translation>Вложенность части файла глубже %L1 уровней.</translation>
    </message>
    <message>
        <source>A part of the file is too large: an import reads at most %L1 MiB of a document&apos;s text and %L2 MiB of any other part, with its entities expanded.</source>
        <translation>Часть файла слишком велика: при импорте читается не более %L1 МиБ текста документа и %L2 МиБ любой другой части с раскрытыми сущностями.</translation>
    </message>
    <message>
        <source>The document has more than %L1 paragraphs and pictures.</source>
        <translation>В документе больше %L1 абзацев и рисунков.</translation>
    </message>
    <message>
        <source>The document holds more than %L1 characters of text.</source>
        <translation>В документе больше %L1 символов текста.</translation>
    </message>
    <message>
        <source>The document is protected by a password. Save a copy without the password and import the copy.</source>
        <translation>Документ защищён паролем. Сохраните его копию без пароля и импортируйте копию.</translation>
    </message>
    <message>
        <source>The presentation has no slides.</source>
        <translation>В презентации нет слайдов.</translation>
    </message>
    <message>
        <source>None of the presentation&apos;s slides could be read.</source>
        <translation>Не удалось прочитать ни один слайд презентации.</translation>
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
        <source>Choose folder</source>
        <translation>Выбор папки</translation>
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
        <source>Up one level</source>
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
        <source>The file &quot;%1&quot; already exists.
Do you want to replace it?</source>
        <translation>Файл «%1» уже существует.
Заменить его?</translation>
    </message>
    <message>
        <source>Choose a file in the list.</source>
        <translation>Выберите файл в списке.</translation>
    </message>
    <message>
        <source>Choose a folder in the list.</source>
        <translation>Выберите папку в списке.</translation>
    </message>
    <message>
        <source>Choose a folder to save the file in.</source>
        <translation>Выберите папку для сохранения файла.</translation>
    </message>
    <message>
        <source>New folder</source>
        <translation>Новая папка</translation>
    </message>
    <message>
        <source>Enter the name of the new folder</source>
        <translation>Введите имя новой папки</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; could not be created.</source>
        <translation>Не удалось создать папку «%1».</translation>
    </message>
    <message>
        <source>There is no file &quot;%1&quot;.</source>
        <translation>Файл «%1» не найден.</translation>
    </message>
    <message>
        <source>There is no folder &quot;%1&quot;.</source>
        <translation>Папка «%1» не найдена.</translation>
    </message>
</context>
<context>
    <name>PxPagePropertiesDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Диалог</translation>
    </message>
    <message>
        <source>Page properties</source>
        <translation>Свойства слайда</translation>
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
        <source>Slide name</source>
        <translation>Название слайда</translation>
    </message>
    <message>
        <source>Page size</source>
        <translation>Размер страницы</translation>
    </message>
    <message>
        <source>User settings</source>
        <translation>Свой размер</translation>
    </message>
    <message>
        <source>A4 [21x29.7]</source>
        <translation>A4 [21x29.7]</translation>
    </message>
    <message>
        <source>A3 [29.7x43]</source>
        <translation>A3 [29.7x43]</translation>
    </message>
    <message>
        <source>Letter [21.59x27.94]</source>
        <translation>Letter [21.59x27.94]</translation>
    </message>
    <message>
        <source>Legal [21.59x35.56]</source>
        <translation>Legal [21.59x35.56]</translation>
    </message>
    <message>
        <source>Statement [13.97x21.59]</source>
        <translation>Statement [13.97x21.59]</translation>
    </message>
    <message>
        <source>Executive [18.41x26.67]</source>
        <translation>Executive [18.41x26.67]</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Ширина</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Высота</translation>
    </message>
    <message>
        <source>Units of measurement</source>
        <translation>Единицы измерения</translation>
    </message>
    <message>
        <source>DPI</source>
        <translation>DPI</translation>
    </message>
    <message>
        <source>x</source>
        <translation>x</translation>
    </message>
    <message>
        <source>Pixels</source>
        <translation>Пиксели</translation>
    </message>
    <message>
        <source>Millimetres</source>
        <translation>Миллиметры</translation>
    </message>
    <message>
        <source>Centimetres</source>
        <translation>Сантиметры</translation>
    </message>
    <message>
        <source>Inches</source>
        <translation>Дюймы</translation>
    </message>
    <message>
        <source>72</source>
        <translation>72</translation>
    </message>
    <message>
        <source>96</source>
        <translation>96</translation>
    </message>
    <message>
        <source>150</source>
        <translation>150</translation>
    </message>
    <message>
        <source>300</source>
        <translation>300</translation>
    </message>
    <message>
        <source>600</source>
        <translation>600</translation>
    </message>
    <message>
        <source>Orientation</source>
        <translation>Ориентация</translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation>Альбомная</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>Книжная</translation>
    </message>
    <message>
        <source>Scenario state</source>
        <translation>Состояние в сценарии</translation>
    </message>
    <message>
        <source>isVisited</source>
        <translation>Просмотрен</translation>
    </message>
    <message>
        <source>isPassed</source>
        <translation>Пройден</translation>
    </message>
    <message>
        <source>isLocked</source>
        <translation>Заблокирован</translation>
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
    <name>PxPageSizeBlock</name>
    <message>
        <source>The page width and height must be at least one pixel.</source>
        <translation>Ширина и высота страницы должны быть не меньше одного пикселя.</translation>
    </message>
</context>
<context>
    <name>PxPictureReader</name>
    <message>
        <source>%1-bit grey</source>
        <translation>оттенки серого, %1 бит</translation>
    </message>
    <message>
        <source>colour, %1 bits a channel</source>
        <translation>цветной, %1 бит на канал</translation>
    </message>
    <message>
        <source>%1 colours</source>
        <translation>палитра из %1 цветов</translation>
    </message>
    <message>
        <source>grey with transparency, %1 bits a channel</source>
        <translation>оттенки серого с прозрачностью, %1 бит на канал</translation>
    </message>
    <message>
        <source>colour with transparency, %1 bits a channel</source>
        <translation>цветной с прозрачностью, %1 бит на канал</translation>
    </message>
    <message>
        <source>%1, interlaced</source>
        <translation>%1, чересстрочный</translation>
    </message>
    <message>
        <source>black and white</source>
        <translation>чёрно-белый</translation>
    </message>
    <message>
        <source>up to 256 colours</source>
        <translation>до 256 цветов</translation>
    </message>
    <message>
        <source>grey</source>
        <translation>оттенки серого</translation>
    </message>
    <message>
        <source>colour</source>
        <translation>цветной</translation>
    </message>
    <message>
        <source>unknown format</source>
        <translation>формат неизвестен</translation>
    </message>
    <message>
        <source>The file is not a picture in a format the program reads.</source>
        <translation>Файл не является рисунком в формате, который читает программа.</translation>
    </message>
    <message>
        <source>The picture does not tell its size (%1).</source>
        <translation>В рисунке не указан его размер (%1).</translation>
    </message>
    <message>
        <source>The picture is %1 x %2 pixels (%3). Pictures of this kind are shown up to %L4 million pixels.</source>
        <translation>Рисунок размером %1 x %2 пикселей (%3). Рисунки такого вида показываются размером до %L4 млн пикселей.</translation>
    </message>
    <message>
        <source>The picture (%1, %2 x %3 pixels) is damaged or incomplete.</source>
        <translation>Рисунок (%1, %2 x %3 пикселей) повреждён или записан не полностью.</translation>
    </message>
</context>
<context>
    <name>PxPlurexMainForm</name>
    <message>
        <source>The package is saved, but these items are left out of it:</source>
        <translation>Пакет сохранён, но эти объекты в него не вошли:</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>и ещё %1</translation>
    </message>
    <message>
        <source>All Documents (*.pxf *.txt *.docx *.pptx);;Plurex Document (*.pxf);;Text Document (*.txt);;RTF Document (*.rtf);;MS Document (*.docx *.pptx)</source>
        <translation>Все документы (*.pxf *.txt *.docx *.pptx);;Документ Plurex (*.pxf);;Текстовый документ (*.txt);;Документ RTF (*.rtf);;Документ MS Office (*.docx *.pptx)</translation>
    </message>
    <message>
        <source>Plurex Document (*.pxf);;Text Document(*.txt);;SCORM 1.2 (*.zip);;SCORM 2004 (*.zip);;HTML5 (*.zip)</source>
        <translation>Документ Plurex (*.pxf);;Текстовый документ (*.txt);;SCORM 1.2 (*.zip);;SCORM 2004 (*.zip);;HTML5 (*.zip)</translation>
    </message>
    <message>
        <source>Application close</source>
        <translation>Закрытие программы</translation>
    </message>
    <message>
        <source>Application PlurexPro will be closed! Are you sure?</source>
        <translation>Закрыть программу PlurexPro?</translation>
    </message>
    <message>
        <source>Project %1</source>
        <translation>Проект %1</translation>
    </message>
    <message>
        <source>Closing a project</source>
        <translation>Закрытие проекта</translation>
    </message>
    <message>
        <source>Can&apos;t add page. Please select slide or document.</source>
        <translation>Не удаётся добавить слайд. Выберите слайд или документ.</translation>
    </message>
    <message>
        <source>Project can&apos;t be loaded. Error code: %1</source>
        <translation>Не удалось загрузить проект. Код ошибки: %1</translation>
    </message>
    <message>
        <source>Project can&apos;t be saved. Error code: %1</source>
        <translation>Не удалось сохранить проект. Код ошибки: %1</translation>
    </message>
    <message>
        <source>New Document</source>
        <translation>Новый документ</translation>
    </message>
    <message>
        <source>New Page</source>
        <translation>Новый слайд</translation>
    </message>
    <message>
        <source>Reopening a project</source>
        <translation>Повторное открытие проекта</translation>
    </message>
    <message>
        <source>This project is already open.
All unsaved changes will be lost.
Continue?</source>
        <translation>Этот проект уже открыт.
Все несохранённые изменения будут потеряны.
Продолжить?</translation>
    </message>
    <message>
        <source>The chosen file is a slide.
It can be added to a new project.
Continue?</source>
        <translation>Выбранный файл — слайд.
Его можно добавить в новый проект.
Продолжить?</translation>
    </message>
    <message>
        <source>The chosen file is an element.
It can be added to a new slide of a new project.
Continue?</source>
        <translation>Выбранный файл — объект.
Его можно добавить на новый слайд нового проекта.
Продолжить?</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Загрузка</translation>
    </message>
    <message>
        <source>Document has wrong format or corrupted.</source>
        <translation>Документ имеет неверный формат или повреждён.</translation>
    </message>
    <message>
        <source>Loading document. Please wait.</source>
        <translation>Документ загружается. Пожалуйста, подождите.</translation>
    </message>
    <message>
        <source>Saving document. Please wait.</source>
        <translation>Документ сохраняется. Пожалуйста, подождите.</translation>
    </message>
    <message>
        <source>This format is not supported.</source>
        <translation>Этот формат не поддерживается.</translation>
    </message>
    <message>
        <source>Project &quot;%1&quot; was changed by another user.
Reload it?</source>
        <translation>Проект «%1» изменён другим пользователем.
Загрузить его заново?</translation>
    </message>
    <message>
        <source>Project &quot;%1&quot; was changed.</source>
        <translation>Проект «%1» изменён.</translation>
    </message>
    <message>
        <source>Project can&apos;t be reloaded. The open copy is kept. Error code: %1</source>
        <translation>Не удалось загрузить проект заново. Открытая копия сохранена. Код ошибки: %1</translation>
    </message>
    <message>
        <source>Picture Files (*.bmp *.jpg *.jpeg *.png)</source>
        <translation>Рисунки (*.bmp *.jpg *.jpeg *.png)</translation>
    </message>
    <message>
        <source>Loading Picture</source>
        <translation>Загрузка рисунка</translation>
    </message>
    <message>
        <source>Keep the old size of the picture?
If you press No, the picture is loaded in its original size.</source>
        <translation>Сохранить прежний размер рисунка?
Если нажать «Нет», рисунок будет вставлен в исходном размере.</translation>
    </message>
    <message>
        <source>Audio Files (*.mp3 *.wav *.ogg *.wma)</source>
        <translation>Звуковые файлы (*.mp3 *.wav *.ogg *.wma)</translation>
    </message>
    <message>
        <source>Test Document (*.pxf)</source>
        <translation>Тест (*.pxf)</translation>
    </message>
    <message>
        <source>Can&apos;t add item. Please select slide.</source>
        <translation>Не удаётся добавить объект. Выберите слайд.</translation>
    </message>
    <message>
        <source>New text</source>
        <translation>Новый текст</translation>
    </message>
    <message>
        <source>Picture Files (*.bmp *.jpg *.jpeg *.png);;Vector Files (*.svg)</source>
        <translation>Рисунки (*.bmp *.jpg *.jpeg *.png);;Векторные рисунки (*.svg)</translation>
    </message>
    <message>
        <source>The picture can&apos;t be read: %1</source>
        <translation>Не удаётся прочитать рисунок: %1</translation>
    </message>
    <message>
        <source>Flash (*.swf)</source>
        <translation>Flash (*.swf)</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Тест</translation>
    </message>
    <message>
        <source>Try</source>
        <translation>Начать</translation>
    </message>
    <message>
        <source>Name is too long! The project is not saved!</source>
        <translation>Слишком длинное имя! Проект не сохранён!</translation>
    </message>
    <message>
        <source>The project name contains an invalid character - space</source>
        <translation>Имя проекта содержит недопустимый символ — пробел</translation>
    </message>
    <message>
        <source>The project name contains an invalid character - &apos;%1&apos;</source>
        <translation>Имя проекта содержит недопустимый символ «%1»</translation>
    </message>
    <message>
        <source>Name is not selected, the project is not saved!</source>
        <translation>Имя не выбрано, проект не сохранён!</translation>
    </message>
    <message>
        <source>Connecting to the server...</source>
        <translation>Подключение к серверу...</translation>
    </message>
    <message>
        <source>Connection with server lost. Please, try later.</source>
        <translation>Связь с сервером потеряна. Попробуйте позже.</translation>
    </message>
    <message>
        <source>Sending file to the server...</source>
        <translation>Отправка файла на сервер...</translation>
    </message>
    <message>
        <source>You have no right to edit it!</source>
        <translation>Нет прав на изменение!</translation>
    </message>
    <message>
        <source>The file can&apos;t be saved to the server. Error code: %1</source>
        <translation>Не удалось сохранить файл на сервере. Код ошибки: %1</translation>
    </message>
    <message>
        <source>Server not selected. Project save fail.</source>
        <translation>Сервер не выбран. Проект не сохранён.</translation>
    </message>
    <message>
        <source>The connection to the server is lost. The document can&apos;t be loaded.</source>
        <translation>Связь с сервером потеряна. Не удалось загрузить документ.</translation>
    </message>
    <message>
        <source>Getting the list of projects...</source>
        <translation>Получение списка проектов...</translation>
    </message>
    <message>
        <source>The file can&apos;t be loaded from the server. Error code: %1</source>
        <translation>Не удалось загрузить файл с сервера. Код ошибки: %1</translation>
    </message>
    <message>
        <source>Loading document from server. Please wait.</source>
        <translation>Документ загружается с сервера. Пожалуйста, подождите.</translation>
    </message>
    <message>
        <source>Getting the project from the server...</source>
        <translation>Получение проекта с сервера...</translation>
    </message>
    <message>
        <source>Plurex Document (*.pxf)</source>
        <translation>Документ Plurex (*.pxf)</translation>
    </message>
    <message>
        <source>The chosen file is an element.
It can be added to the current slide.
Continue?</source>
        <translation>Выбранный файл — объект.
Его можно добавить на текущий слайд.
Продолжить?</translation>
    </message>
    <message>
        <source>The chosen file is a project.
Its slides can be added after the current slide.
Continue?</source>
        <translation>Выбранный файл — проект.
Его слайды можно добавить после текущего слайда.
Продолжить?</translation>
    </message>
    <message>
        <source>Slide can&apos;t be loaded. Error code: %1</source>
        <translation>Не удалось загрузить слайд. Код ошибки: %1</translation>
    </message>
    <message>
        <source>Can&apos;t save. Please select slide.</source>
        <translation>Не удаётся сохранить. Выберите слайд.</translation>
    </message>
    <message>
        <source>Slide can&apos;t be saved. Error code: %1</source>
        <translation>Не удалось сохранить слайд. Код ошибки: %1</translation>
    </message>
    <message>
        <source>Can&apos;t load. This file is Project.</source>
        <translation>Не удаётся загрузить: этот файл — проект.</translation>
    </message>
    <message>
        <source>The file can&apos;t be loaded as a template.</source>
        <translation>Файл нельзя загрузить как шаблон.</translation>
    </message>
    <message>
        <source>Can&apos;t load. This file is set of Slides.</source>
        <translation>Не удаётся загрузить: этот файл — набор слайдов.</translation>
    </message>
    <message>
        <source>Element can&apos;t be loaded. Error code: %1</source>
        <translation>Не удалось загрузить объект. Код ошибки: %1</translation>
    </message>
    <message>
        <source>Can&apos;t save. Please select item.</source>
        <translation>Не удаётся сохранить. Выберите объект.</translation>
    </message>
    <message>
        <source>Element can&apos;t be saved. Error code: %1</source>
        <translation>Не удалось сохранить объект. Код ошибки: %1</translation>
    </message>
    <message>
        <source>Plain Text files (*.txt)</source>
        <translation>Текстовые файлы (*.txt)</translation>
    </message>
    <message>
        <source>File &quot;%1&quot; can&apos;t be opened.</source>
        <translation>Не удаётся открыть файл «%1».</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Информация</translation>
    </message>
    <message>
        <source>The chosen file is too big and will not be loaded in full. Continue?</source>
        <translation>Выбранный файл слишком большой и будет загружен не полностью. Продолжить?</translation>
    </message>
    <message>
        <source>File &quot;%1&quot; can&apos;t be read.</source>
        <translation>Не удаётся прочитать файл «%1».</translation>
    </message>
    <message>
        <source>Slide %1</source>
        <translation>Слайд %1</translation>
    </message>
    <message>
        <source>The current project will be closed. Save it?</source>
        <translation>Текущий проект будет закрыт. Сохранить изменения?</translation>
    </message>
    <message>
        <source>Deleting a page</source>
        <translation>Удаление слайда</translation>
    </message>
    <message>
        <source>Current page will be deleted. Continue?</source>
        <translation>Текущий слайд будет удалён. Продолжить?</translation>
    </message>
    <message>
        <source>Can&apos;t open options dialog. Please select slide.</source>
        <translation>Не удаётся открыть свойства. Выберите слайд.</translation>
    </message>
    <message>
        <source>Setting language</source>
        <translation>Выбор языка</translation>
    </message>
    <message>
        <source>The application needs a restart
to apply the new language.
Restart now?</source>
        <translation>Чтобы применить новый язык,
нужно перезапустить программу.
Перезапустить сейчас?</translation>
    </message>
    <message>
        <source>Test can&apos;t be loaded.</source>
        <translation>Не удалось загрузить тест.</translation>
    </message>
    <message>
        <source>Test is not fully passed!</source>
        <translation>Тест не завершён.</translation>
    </message>
    <message>
        <source>The list of the server&apos;s projects was not read: %1.</source>
        <translation>Список проектов сервера не прочитан: %1.</translation>
    </message>
    <message>
        <source>Project &quot;%1&quot; will be closed. Save?</source>
        <translation>Проект «%1» будет закрыт. Сохранить изменения?</translation>
    </message>
    <message>
        <source>Sorry, the RTF format is not supported yet.</source>
        <translation>Извините, формат RTF пока не поддерживается.</translation>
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
    <name>PxPxfPlugin</name>
    <message>
        <source>Saved Page</source>
        <translation>Сохранённый слайд</translation>
    </message>
    <message>
        <source>Saved Element</source>
        <translation>Сохранённый объект</translation>
    </message>
    <message>
        <source>the archive would expand to more than %1 GiB, or to more than %2 times its own size</source>
        <translation>распакованный архив занял бы больше %1 ГиБ или превысил бы свой размер больше чем в %2 раз</translation>
    </message>
    <message>
        <source>the archive holds a file that would land outside its folder</source>
        <translation>в архиве есть файл, который попал бы за пределы его папки</translation>
    </message>
    <message>
        <source>the file cannot be opened</source>
        <translation>файл не открывается</translation>
    </message>
    <message>
        <source>the work folder cannot be written</source>
        <translation>в рабочую папку нельзя записать</translation>
    </message>
    <message>
        <source>it is no archive of a lesson, or the archive is damaged</source>
        <translation>это не архив урока, или архив повреждён</translation>
    </message>
    <message>
        <source>The file was not unpacked: %1.</source>
        <translation>Файл не распакован: %1.</translation>
    </message>
    <message>
        <source>The file holds no document.xml.</source>
        <translation>В файле нет document.xml.</translation>
    </message>
    <message>
        <source>The file&apos;s document.xml was not read: %1.</source>
        <translation>document.xml этого файла не прочитан: %1.</translation>
    </message>
    <message>
        <source>The file&apos;s document.xml is damaged at line %1: %2.</source>
        <translation>document.xml этого файла повреждён в строке %1: %2.</translation>
    </message>
    <message>
        <source>The file&apos;s document.xml holds no lesson, page or element.</source>
        <translation>В document.xml этого файла нет ни урока, ни слайда, ни объекта.</translation>
    </message>
    <message>
        <source>The files of the lesson could not be copied into its folder.</source>
        <translation>Файлы урока не удалось скопировать в его папку.</translation>
    </message>
    <message>
        <source>The file&apos;s document.xml holds no lesson.</source>
        <translation>В document.xml этого файла нет урока.</translation>
    </message>
    <message>
        <source>The saved file could not be read back, so the file was left as it was.
%1</source>
        <translation>Записанный файл не удалось прочитать обратно, поэтому файл оставлен прежним.
%1</translation>
    </message>
    <message>
        <source>The saved file reads back as something else, so the file was left as it was.
%1</source>
        <translation>Записанный файл при чтении отличается от сохраняемого, поэтому файл оставлен прежним.
%1</translation>
    </message>
    <message>
        <source>The file holds another number of pages: %1, not %2.</source>
        <translation>В файле другое число страниц: %1, а не %2.</translation>
    </message>
    <message>
        <source>Page %1 (%2) reads back in another place.</source>
        <translation>Страница %1 (%2) при чтении оказалась в другом месте.</translation>
    </message>
    <message>
        <source>The file holds another number of items: %1, not %2.</source>
        <translation>В файле другое число объектов: %1, а не %2.</translation>
    </message>
    <message>
        <source>Page %1 (%2) reads back with another number of items: %3, not %4.</source>
        <translation>На странице %1 (%2) при чтении другое число объектов: %3, а не %4.</translation>
    </message>
</context>
<context>
    <name>PxPxfWrittenContent</name>
    <message>
        <source>Page %1 (%2) reads back changed.</source>
        <translation>Страница %1 (%2) при чтении изменилась.</translation>
    </message>
    <message>
        <source>The name of the lesson or template, or an item outside its pages, reads back changed.</source>
        <translation>Название урока или шаблона либо объект вне его страниц при чтении изменились.</translation>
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
    <name>PxQuestionTypeButton</name>
    <message>
        <source>CHOOSE</source>
        <translation>ВЫБРАТЬ</translation>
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
        <source>Single selection</source>
        <translation>Один ответ</translation>
    </message>
    <message>
        <source>Multiple selection</source>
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
        <source>Answer list</source>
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
        <translation>Закрыть программу PlurexPro?</translation>
    </message>
    <message>
        <source>Loading tests from a server is not supported yet!</source>
        <translation>Загрузка тестов с сервера пока не поддерживается!</translation>
    </message>
    <message>
        <source>The file was not found!</source>
        <translation>Файл не найден!</translation>
    </message>
    <message>
        <source>Setting language</source>
        <translation>Выбор языка</translation>
    </message>
    <message>
        <source>The application needs a restart
to apply the new language.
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
        <source>The answer to this question will be written by the respondent</source>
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
        <source>Some required fields are empty!</source>
        <translation>Не заполнены нужные данные!</translation>
    </message>
    <message>
        <source>No file was chosen. The test was not saved.</source>
        <translation>Файл не выбран. Тест не сохранён.</translation>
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
        <source>No file was chosen. No test was opened.</source>
        <translation>Файл не выбран. Тест не открыт.</translation>
    </message>
    <message>
        <source>The saved test could not be read back, so the file was left as it was.
%1</source>
        <translation>Записанный тест не удалось прочитать обратно, поэтому файл оставлен прежним.
%1</translation>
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
        <source>Multiple selection</source>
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
    <message>
        <source>A test can hold at most %1 questions.</source>
        <translation>В тесте может быть не больше %1 вопросов.</translation>
    </message>
    <message>
        <source>A question can hold at most %1 answers.</source>
        <translation>У вопроса может быть не больше %1 ответов.</translation>
    </message>
    <message>
        <source>A test can hold at most %1 answers.</source>
        <translation>В тесте может быть не больше %1 ответов.</translation>
    </message>
    <message>
        <source>A question&apos;s text can hold at most %1 characters.</source>
        <translation>В тексте вопроса может быть не больше %1 символов.</translation>
    </message>
    <message>
        <source>The questions and answers of a test can hold at most %1 characters of text together.</source>
        <translation>В вопросах и ответах теста вместе может быть не больше %1 символов текста.</translation>
    </message>
    <message>
        <source>The saved test reads back as something else, so the file was left as it was.
%1</source>
        <translation>Записанный тест при чтении отличается от сохраняемого, поэтому файл оставлен прежним.
%1</translation>
    </message>
    <message>
        <source>The test&apos;s settings or description read back changed.</source>
        <translation>Настройки или описание теста при чтении изменились.</translation>
    </message>
    <message>
        <source>Question %1 reads back changed.</source>
        <translation>Вопрос %1 при чтении изменился.</translation>
    </message>
    <message>
        <source>Question %1 reads back with another number of answers: %2, not %3.</source>
        <translation>В вопросе %1 при чтении другое число ответов: %2, а не %3.</translation>
    </message>
    <message>
        <source>Answer %1 of question %2 reads back changed.</source>
        <translation>Ответ %1 вопроса %2 при чтении изменился.</translation>
    </message>
    <message>
        <source>The file holds another number of questions: %1, not %2.</source>
        <translation>В файле другое число вопросов: %1, а не %2.</translation>
    </message>
    <message>
        <source>The file lacks %1, which a text of the test shows.</source>
        <translation>В файле нет %1, а текст теста его показывает.</translation>
    </message>
</context>
<context>
    <name>PxScenarioActionDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Диалог</translation>
    </message>
    <message>
        <source>Scenario action</source>
        <translation>Действие сценария</translation>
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
        <source>Action</source>
        <translation>Действие</translation>
    </message>
    <message>
        <source>Action type</source>
        <translation>Тип действия</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>Заблокировать</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>Разблокировать</translation>
    </message>
    <message>
        <source>Mark as passed</source>
        <translation>Отметить как пройденный</translation>
    </message>
    <message>
        <source>Mark as not passed</source>
        <translation>Отметить как не пройденный</translation>
    </message>
    <message>
        <source>This object</source>
        <translation>Этот объект</translation>
    </message>
    <message>
        <source>All nested</source>
        <translation>Все вложенные</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Следующий</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Предыдущий</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Другой</translation>
    </message>
    <message>
        <source>Slides</source>
        <translation>Слайды</translation>
    </message>
</context>
<context>
    <name>PxScenarioSlideDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Диалог</translation>
    </message>
    <message>
        <source>Slide scenario</source>
        <translation>Сценарий слайда</translation>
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
        <source>Delete action</source>
        <translation>Удалить действие</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Вверх</translation>
    </message>
    <message>
        <source>Action list</source>
        <translation>Действия</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Вниз</translation>
    </message>
    <message>
        <source>Event list</source>
        <translation>События</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Пройден</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Не пройден</translation>
    </message>
    <message>
        <source>Add action</source>
        <translation>Добавить действие</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Готово</translation>
    </message>
    <message>
        <source>When the slide is locked</source>
        <translation>Когда слайд заблокирован</translation>
    </message>
    <message>
        <source>When the slide is unlocked</source>
        <translation>Когда слайд разблокирован</translation>
    </message>
    <message>
        <source>When the slide is passed</source>
        <translation>Когда слайд пройден</translation>
    </message>
    <message>
        <source>When the slide is marked as not passed</source>
        <translation>Когда слайд отмечен как не пройденный</translation>
    </message>
    <message>
        <source>When the slide is viewed</source>
        <translation>Когда слайд просмотрен</translation>
    </message>
    <message>
        <source>When the test is passed</source>
        <translation>Когда тест пройден</translation>
    </message>
    <message>
        <source>When the test is failed</source>
        <translation>Когда тест не пройден</translation>
    </message>
</context>
<context>
    <name>PxScenarioTestDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Диалог</translation>
    </message>
    <message>
        <source>New test</source>
        <translation>Новый тест</translation>
    </message>
    <message>
        <source>close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>Отменить</translation>
    </message>
    <message>
        <source>Create test</source>
        <translation>Создать тест</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Test name</source>
        <translation>Название теста</translation>
    </message>
    <message>
        <source>Test weight</source>
        <translation>Вес теста</translation>
    </message>
    <message>
        <source>Delete question</source>
        <translation>Удалить вопрос</translation>
    </message>
    <message>
        <source>Delete answer</source>
        <translation>Удалить ответ</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>Question list</source>
        <translation>Список вопросов</translation>
    </message>
    <message>
        <source>Add question</source>
        <translation>Добавить вопрос</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>Test description</source>
        <translation>Описание теста</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Выше</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Ниже</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Изменить</translation>
    </message>
    <message>
        <source>Question name</source>
        <translation>Название вопроса</translation>
    </message>
    <message>
        <source>Question weight</source>
        <translation>Вес вопроса</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>3</source>
        <translation>3</translation>
    </message>
    <message>
        <source>4</source>
        <translation>4</translation>
    </message>
    <message>
        <source>5</source>
        <translation>5</translation>
    </message>
    <message>
        <source>Question text</source>
        <translation>Текст вопроса</translation>
    </message>
    <message>
        <source>Single</source>
        <translation>Один ответ</translation>
    </message>
    <message>
        <source>Multiple</source>
        <translation>Несколько ответов</translation>
    </message>
    <message>
        <source>In writing</source>
        <translation>Письменный ответ</translation>
    </message>
    <message>
        <source>Question type</source>
        <translation>Тип вопроса</translation>
    </message>
    <message>
        <source>Answer list</source>
        <translation>Список ответов</translation>
    </message>
    <message>
        <source>Add answer</source>
        <translation>Добавить ответ</translation>
    </message>
    <message>
        <source>Answer text</source>
        <translation>Текст ответа</translation>
    </message>
    <message>
        <source>Wrong</source>
        <translation>Неверно</translation>
    </message>
    <message>
        <source>Correct</source>
        <translation>Верно</translation>
    </message>
    <message>
        <source>Correctly</source>
        <translation>Верно</translation>
    </message>
    <message>
        <source>The test could not be written to the file!</source>
        <translation>Не удалось записать тест в файл!</translation>
    </message>
    <message>
        <source>Some required fields are empty!</source>
        <translation>Не заполнены нужные данные!</translation>
    </message>
    <message>
        <source>Select a question!</source>
        <translation>Выберите вопрос!</translation>
    </message>
    <message>
        <source>There is only one answer for this question type!</source>
        <translation>Для этого типа вопроса нужен только один ответ!</translation>
    </message>
    <message>
        <source>Select an answer!</source>
        <translation>Выберите ответ!</translation>
    </message>
    <message>
        <source>Save changes</source>
        <translation>Сохранить изменения</translation>
    </message>
    <message>
        <source>New question</source>
        <translation>Новый вопрос</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Внимание</translation>
    </message>
    <message>
        <source>Only one answer required for this question type. Do you want to delete all answers?</source>
        <translation>Для этого типа вопроса нужен только один ответ. Удалить все ответы?</translation>
    </message>
    <message>
        <source>New answer</source>
        <translation>Новый ответ</translation>
    </message>
</context>
<context>
    <name>PxSimpleTestFile</name>
    <message>
        <source>The test&apos;s name, description or pass mark reads back changed.</source>
        <translation>Название, описание или проходной балл теста при чтении изменились.</translation>
    </message>
    <message>
        <source>The written file could not be read.</source>
        <translation>Записанный файл не удалось прочитать.</translation>
    </message>
    <message>
        <source>The saved test reads back as something else, so the file was left as it was.
%1</source>
        <translation>Записанный тест при чтении отличается от сохраняемого, поэтому файл оставлен прежним.
%1</translation>
    </message>
    <message>
        <source>Question %1 reads back changed.</source>
        <translation>Вопрос %1 при чтении изменился.</translation>
    </message>
    <message>
        <source>Question %1 reads back with another number of answers: %2, not %3.</source>
        <translation>В вопросе %1 при чтении другое число ответов: %2, а не %3.</translation>
    </message>
    <message>
        <source>Answer %1 of question %2 reads back changed.</source>
        <translation>Ответ %1 вопроса %2 при чтении изменился.</translation>
    </message>
    <message>
        <source>The file holds another number of questions: %1, not %2.</source>
        <translation>В файле другое число вопросов: %1, а не %2.</translation>
    </message>
</context>
<context>
    <name>PxSelectDocumensDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Диалог</translation>
    </message>
    <message>
        <source>Documents on server</source>
        <translation>Документы на сервере</translation>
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
        <source>Load</source>
        <translation>Загрузить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>PxSelectDocumentNameDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Диалог</translation>
    </message>
    <message>
        <source>New project</source>
        <translation>Новый проект</translation>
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
        <source>Enter project name</source>
        <translation>Введите имя проекта</translation>
    </message>
    <message>
        <source>Project_1</source>
        <translation>Проект_1</translation>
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
    <name>PxSelectPageSizeDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Диалог</translation>
    </message>
    <message>
        <source>New slide</source>
        <translation>Новый слайд</translation>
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
        <source>Slide name</source>
        <translation>Название слайда</translation>
    </message>
    <message>
        <source>Page size</source>
        <translation>Размер страницы</translation>
    </message>
    <message>
        <source>User settings</source>
        <translation>Свой размер</translation>
    </message>
    <message>
        <source>A4 [21x29.7]</source>
        <translation>A4 [21x29.7]</translation>
    </message>
    <message>
        <source>A3 [29.7x43]</source>
        <translation>A3 [29.7x43]</translation>
    </message>
    <message>
        <source>Letter [21.59x27.94]</source>
        <translation>Letter [21.59x27.94]</translation>
    </message>
    <message>
        <source>Legal [21.59x35.56]</source>
        <translation>Legal [21.59x35.56]</translation>
    </message>
    <message>
        <source>Statement [13.97x21.59]</source>
        <translation>Statement [13.97x21.59]</translation>
    </message>
    <message>
        <source>Executive [18.41x26.67]</source>
        <translation>Executive [18.41x26.67]</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Ширина</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Высота</translation>
    </message>
    <message>
        <source>Units of measurement</source>
        <translation>Единицы измерения</translation>
    </message>
    <message>
        <source>DPI</source>
        <translation>DPI</translation>
    </message>
    <message>
        <source>x</source>
        <translation>x</translation>
    </message>
    <message>
        <source>Pixels</source>
        <translation>Пиксели</translation>
    </message>
    <message>
        <source>Millimetres</source>
        <translation>Миллиметры</translation>
    </message>
    <message>
        <source>Centimetres</source>
        <translation>Сантиметры</translation>
    </message>
    <message>
        <source>Inches</source>
        <translation>Дюймы</translation>
    </message>
    <message>
        <source>72</source>
        <translation>72</translation>
    </message>
    <message>
        <source>96</source>
        <translation>96</translation>
    </message>
    <message>
        <source>150</source>
        <translation>150</translation>
    </message>
    <message>
        <source>300</source>
        <translation>300</translation>
    </message>
    <message>
        <source>600</source>
        <translation>600</translation>
    </message>
    <message>
        <source>Orientation</source>
        <translation>Ориентация</translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation>Альбомная</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>Книжная</translation>
    </message>
    <message>
        <source>Slide_1</source>
        <translation>Слайд_1</translation>
    </message>
    <message>
        <source>Slide settings</source>
        <translation>Параметры слайда</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Создать</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>PxSelectUrlDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Диалог</translation>
    </message>
    <message>
        <source>Enter URL</source>
        <translation>Введите адрес</translation>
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
        <source>http://</source>
        <translation>http://</translation>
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
    <name>PxServerManager</name>
    <message>
        <source>Server manager</source>
        <translation>Серверы</translation>
    </message>
    <message>
        <source>Choose server</source>
        <translation>Выбор сервера</translation>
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
        <source>Server name</source>
        <translation>Имя сервера</translation>
    </message>
    <message>
        <source>Server owner</source>
        <translation>Владелец</translation>
    </message>
    <message>
        <source>Server information</source>
        <translation>Сведения о сервере</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Адрес</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Порт</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Логин</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Состояние</translation>
    </message>
    <message>
        <source>Add server</source>
        <translation>Добавить сервер</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>Delete server</source>
        <translation>Удалить сервер</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Edit data</source>
        <translation>Изменить данные</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Изменить</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Войти</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Server with such address, port and user already exists!</source>
        <translation>Сервер с таким адресом, портом и логином уже есть!</translation>
    </message>
    <message>
        <source>Server with the same name already exists!</source>
        <translation>Сервер с таким именем уже есть!</translation>
    </message>
    <message>
        <source>No server is selected!</source>
        <translation>Сервер не выбран!</translation>
    </message>
    <message>
        <source>Server with same name already exists!</source>
        <translation>Сервер с таким именем уже есть!</translation>
    </message>
</context>
<context>
    <name>PxServerSettingsDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Диалог</translation>
    </message>
    <message>
        <source>Server settings</source>
        <translation>Параметры сервера</translation>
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
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>name</source>
        <translation>имя</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Адрес</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Порт</translation>
    </message>
    <message>
        <source>127.0.0.1</source>
        <translation>127.0.0.1</translation>
    </message>
    <message>
        <source>8080</source>
        <translation>8080</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Логин</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Пароль</translation>
    </message>
    <message>
        <source>visitator</source>
        <translation>visitator</translation>
    </message>
    <message>
        <source>80716</source>
        <translation>80716</translation>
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
        <source>The port must be a whole number from 1 to 65535.</source>
        <translation>Порт должен быть целым числом от 1 до 65535.</translation>
    </message>
</context>
<context>
    <name>PxTcpClient</name>
    <message>
        <source>Action is successful</source>
        <translation>Выполнено успешно</translation>
    </message>
    <message>
        <source>Internal program error (code %1)</source>
        <translation>Внутренняя ошибка программы (код %1)</translation>
    </message>
    <message>
        <source>The server answered incorrectly (code %1)</source>
        <translation>Сервер ответил неверно (код %1)</translation>
    </message>
    <message>
        <source>Failed to connect to server</source>
        <translation>Не удалось подключиться к серверу</translation>
    </message>
    <message>
        <source>The server did not answer in time</source>
        <translation>Сервер не ответил вовремя</translation>
    </message>
    <message>
        <source>Could not agree the protocol version</source>
        <translation>Не удалось согласовать версию протокола</translation>
    </message>
    <message>
        <source>Incorrect login or password</source>
        <translation>Неверный логин или пароль</translation>
    </message>
    <message>
        <source>Project with the requested name not found</source>
        <translation>Проект с таким именем не найден</translation>
    </message>
    <message>
        <source>Writing to the server is denied</source>
        <translation>Нет доступа к записи</translation>
    </message>
    <message>
        <source>The project name holds characters the server cannot store</source>
        <translation>Имя проекта содержит символы, которые сервер не может сохранить</translation>
    </message>
    <message>
        <source>The project is too large to be kept on the server</source>
        <translation>Проект слишком большой для хранения на сервере</translation>
    </message>
    <message>
        <source>The user name and password are too long for the server</source>
        <translation>Имя пользователя и пароль слишком длинные для сервера</translation>
    </message>
    <message>
        <source>Unknown error (code %1)</source>
        <translation>Неизвестная ошибка (код %1)</translation>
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
    <name>PxScormPlugin</name>
    <message>
        <source>the test file can&apos;t be read</source>
        <translation>файл теста не читается</translation>
    </message>
    <message>
        <source>the test file can&apos;t be read: %1</source>
        <translation>файл теста не читается: %1</translation>
    </message>
    <message>
        <source>the picture can&apos;t be read</source>
        <translation>рисунок не читается</translation>
    </message>
    <message>
        <source>the sound file can&apos;t be read</source>
        <translation>звуковой файл не читается</translation>
    </message>
    <message>
        <source>the Flash file can&apos;t be read</source>
        <translation>файл Flash не читается</translation>
    </message>
    <message>
        <source>the drawing was not read: %1</source>
        <translation>рисунок не прочитан: %1</translation>
    </message>
</context>
<context>
    <name>PxTextShape</name>
    <message>
        <source>This text is shown simplified: it holds deeper tables, more pictures or longer lengths than a text is laid out with. It is saved as it was read unless you edit it.</source>
        <translation>Этот текст показан упрощённым: в нём таблицы вложены глубже, рисунков больше или размеры длиннее, чем допускает раскладка текста. Пока вы его не измените, он сохраняется таким, каким был прочитан.</translation>
    </message>
</context>
<context>
    <name>PxTextGate</name>
    <message>
        <source>The text was not inserted: with it, the text would hold deeper tables, more pictures, longer lengths or more lines than a text is laid out with.</source>
        <translation>Текст не вставлен: с ним в тексте таблицы были бы вложены глубже, рисунков было бы больше, размеры длиннее или строк больше, чем допускает раскладка текста.</translation>
    </message>
</context>
<context>
    <name>PxLayoutTrial</name>
    <message>
        <source>The layout helper %1 was not found: formatted texts are shown simplified.</source>
        <translation>Вспомогательная программа раскладки %1 не найдена: форматированные тексты показаны упрощённо.</translation>
    </message>
    <message>
        <source>The layout helper %1 could not be started: formatted texts are shown simplified.</source>
        <translation>Вспомогательную программу раскладки %1 не удалось запустить: форматированные тексты показаны упрощённо.</translation>
    </message>
</context>
<context>
    <name>PxTestLimits</name>
    <message>
        <source>The test has more than %1 questions.</source>
        <translation>В тесте больше %1 вопросов.</translation>
    </message>
    <message>
        <source>A question of the test has more than %1 answers.</source>
        <translation>В одном из вопросов теста больше %1 ответов.</translation>
    </message>
    <message>
        <source>The questions of the test have more than %1 answers together.</source>
        <translation>В вопросах теста вместе больше %1 ответов.</translation>
    </message>
    <message>
        <source>A question&apos;s text is longer than %1 characters.</source>
        <translation>Текст одного из вопросов длиннее %1 символов.</translation>
    </message>
    <message>
        <source>An answer&apos;s text is longer than %1 characters.</source>
        <translation>Текст одного из ответов длиннее %1 символов.</translation>
    </message>
    <message>
        <source>The texts of the questions and answers are longer than %1 characters together.</source>
        <translation>Тексты вопросов и ответов вместе длиннее %1 символов.</translation>
    </message>
    <message>
        <source>A question&apos;s name is longer than %1 characters.</source>
        <translation>Название одного из вопросов длиннее %1 символов.</translation>
    </message>
    <message>
        <source>The test&apos;s name is longer than %1 characters.</source>
        <translation>Название теста длиннее %1 символов.</translation>
    </message>
    <message>
        <source>The test&apos;s description is longer than %1 characters.</source>
        <translation>Описание теста длиннее %1 символов.</translation>
    </message>
    <message>
        <source>The test file is larger than %1 MB.</source>
        <translation>Файл теста больше %1 МБ.</translation>
    </message>
</context>
<context>
    <name>PxTestPlayerDlg</name>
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
    <message>
        <source>You scored %1 of %2 points!</source>
        <translation>Набрано баллов: %1 из %2.</translation>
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
    <name>PxTestPlayerWidget</name>
    <message>
        <source>Dialog</source>
        <translation>Диалог</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Описание</translation>
    </message>
    <message>
        <source>Enter an answer</source>
        <translation>Введите ответ</translation>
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
        <source>Test passed! You scored %1 of %2 points!</source>
        <translation>Тест пройден! Набрано баллов: %1 из %2.</translation>
    </message>
    <message>
        <source>Test failed! You scored %1 of %2 points!</source>
        <translation>Тест не пройден! Набрано баллов: %1 из %2.</translation>
    </message>
    <message>
        <source>Sending result...</source>
        <translation>Отправка результата...</translation>
    </message>
    <message>
        <source>The result was not sent. %1</source>
        <translation>Результат не отправлен. %1</translation>
    </message>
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
        <source>Questionnaire</source>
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
        <source>sec</source>
        <translation>сек.</translation>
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
    <message>
        <source>A test&apos;s description can hold at most %1 characters.</source>
        <translation>В описании теста может быть не больше %1 символов.</translation>
    </message>
</context>
<context>
    <name>PxTestTextFiles</name>
    <message>
        <source>The style sheet &quot;%1&quot; of a text is larger than %2 bytes: it was saved as it is, without looking for the files it names.</source>
        <translation>Таблица стилей «%1» одного из текстов больше %2 байт: она сохранена как есть, без поиска файлов, на которые она ссылается.</translation>
    </message>
</context>
<context>
    <name>PxTestXmlWriter</name>
    <message>
        <source>Question %1: %2</source>
        <translation>Вопрос %1: %2</translation>
    </message>
</context>
<context>
    <name>PxWebPage</name>
    <message>
        <source>Unable to Load Page!</source>
        <translation>Не удалось загрузить страницу!</translation>
    </message>
    <message>
        <source>The page %1 was not found.</source>
        <translation>Страница %1 не найдена.</translation>
    </message>
    <message>
        <source>Access to the page %1 is denied.</source>
        <translation>Доступ к странице %1 запрещён.</translation>
    </message>
    <message>
        <source>The server %1 answered with error %2.</source>
        <translation>Сервер %1 ответил ошибкой %2.</translation>
    </message>
    <message>
        <source>The page %1 could not be shown.</source>
        <translation>Не удалось показать страницу %1.</translation>
    </message>
    <message>
        <source>Host %1 not found.</source>
        <translation>Узел %1 не найден.</translation>
    </message>
    <message>
        <source>The server %1 refused the connection.</source>
        <translation>Сервер %1 отклонил соединение.</translation>
    </message>
    <message>
        <source>The server %1 closed the connection.</source>
        <translation>Сервер %1 закрыл соединение.</translation>
    </message>
    <message>
        <source>The server %1 did not answer in time.</source>
        <translation>Сервер %1 не ответил вовремя.</translation>
    </message>
    <message>
        <source>The loading of the page %1 was stopped.</source>
        <translation>Загрузка страницы %1 остановлена.</translation>
    </message>
    <message>
        <source>No secure connection to %1 could be made.</source>
        <translation>Не удалось установить защищённое соединение с %1.</translation>
    </message>
    <message>
        <source>The network is not available.</source>
        <translation>Сеть недоступна.</translation>
    </message>
    <message>
        <source>The page %1 sends on to another address too often or insecurely.</source>
        <translation>Страница %1 перенаправляет на другой адрес слишком много раз или небезопасно.</translation>
    </message>
    <message>
        <source>The proxy server could not be used.</source>
        <translation>Не удалось воспользоваться прокси-сервером.</translation>
    </message>
    <message>
        <source>The address %1 cannot be opened.</source>
        <translation>Не удаётся открыть адрес %1.</translation>
    </message>
    <message>
        <source>The page %1 could not be loaded.</source>
        <translation>Не удалось загрузить страницу %1.</translation>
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
<context>
    <name>PxXmlRefusal</name>
    <message>
        <source>it is nested deeper than %1 levels</source>
        <translation>вложенность в нём глубже %1 уровней</translation>
    </message>
    <message>
        <source>it holds more than %1 elements, attributes and other parts</source>
        <translation>в нём больше %1 элементов, атрибутов и других частей</translation>
    </message>
    <message>
        <source>it is larger than %1 MiB</source>
        <translation>он больше %1 МиБ</translation>
    </message>
    <message>
        <source>once expanded it holds more than %1 characters</source>
        <translation>после развёртывания в нём больше %1 символов</translation>
    </message>
    <message>
        <source>its document type or one of its entities is not understood</source>
        <translation>не удаётся разобрать его тип документа или одну из его сущностей</translation>
    </message>
    <message>
        <source>its entity %1 refers to itself</source>
        <translation>его сущность %1 ссылается сама на себя</translation>
    </message>
    <message>
        <source>one of its elements has more than %1 attributes</source>
        <translation>у одного из его элементов больше %1 атрибутов</translation>
    </message>
    <message>
        <source>one of its texts holds more than %1 characters</source>
        <translation>в одном из его текстов больше %1 символов</translation>
    </message>
    <message>
        <source>one of its elements holds more than %1 parts</source>
        <translation>в одном из его элементов больше %1 частей</translation>
    </message>
    <message>
        <source>it declares entities of its own and is larger than %1 MiB</source>
        <translation>он объявляет собственные сущности и больше %1 МиБ</translation>
    </message>
    <message>
        <source>its elements hold too many attributes for a file of its size</source>
        <translation>в его элементах слишком много атрибутов для файла такого размера</translation>
    </message>
    <message>
        <source>its elements use too many namespace declarations for a file of its size</source>
        <translation>его элементы используют слишком много объявлений пространств имён для файла такого размера</translation>
    </message>
    <message>
        <source>one of its tags holds a name of more than %1 characters</source>
        <translation>в одном из его тегов имя длиннее %1 символов</translation>
    </message>
</context>
<context>
    <name>QApplication</name>
    <message>
        <source>Checking for updates...</source>
        <translation>Проверка обновлений...</translation>
    </message>
    <message>
        <source>A new version is available. Please visit our site to download it.</source>
        <translation>Доступна новая версия. Скачать её можно на нашем сайте.</translation>
    </message>
    <message>
        <source>Starting...</source>
        <translation>Запуск...</translation>
    </message>
    <message>
        <source>Sending logs...</source>
        <translation>Отправка журналов...</translation>
    </message>
    <message>
        <source>Plain text page</source>
        <translation>Страница с текстом</translation>
    </message>
    <message>
        <source>Error in &quot;MML&quot; code.</source>
        <translation>Ошибка в коде MML.</translation>
    </message>
    <message>
        <source>Line: %1 Column: %2</source>
        <translation>Строка: %1, столбец: %2</translation>
    </message>
    <message>
        <source>The formula is too large to be drawn.</source>
        <translation>Формула слишком велика, чтобы её нарисовать.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>PlurexPro lesson editor</source>
        <translation>PlurexPro: редактор уроков</translation>
    </message>
</context>
<context>
    <name>PxTestPlayerDlg3000</name>
    <message>
        <source>No question is answered yet. Finish the test and score it anyway?</source>
        <translation>Ни на один вопрос ещё нет ответа. Всё равно завершить тест и подсчитать баллы?</translation>
    </message>
</context>
<context>
    <name>PxPlurexMainForm</name>
    <message>
        <source>No translations found: the interface stays in English.</source>
        <translation>Файлы переводов не найдены: интерфейс остаётся на английском.</translation>
    </message>
</context>
</TS>
