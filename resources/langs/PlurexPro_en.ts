<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Panels</name>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Add hyperlink</source>
        <translation>Add hyperlink</translation>
    </message>
    <message>
        <source>Align centre</source>
        <translation>Align centre</translation>
    </message>
    <message>
        <source>Align left</source>
        <translation>Align left</translation>
    </message>
    <message>
        <source>Align right</source>
        <translation>Align right</translation>
    </message>
    <message>
        <source>Alignment</source>
        <translation>Alignment</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Bold</translation>
    </message>
    <message>
        <source>Change video address</source>
        <translation>Change video address</translation>
    </message>
    <message>
        <source>Change web address</source>
        <translation>Change web address</translation>
    </message>
    <message>
        <source>Classroom server</source>
        <translation>Classroom server</translation>
    </message>
    <message>
        <source>Colour theme</source>
        <translation>Colour theme</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Edit formula</source>
        <translation>Edit formula</translation>
    </message>
    <message>
        <source>Edit hyperlink</source>
        <translation>Edit hyperlink</translation>
    </message>
    <message>
        <source>Edit text</source>
        <translation>Edit text</translation>
    </message>
    <message>
        <source>error</source>
        <translation>error</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Flash</source>
        <translation>Flash</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>Font style</source>
        <translation>Font style</translation>
    </message>
    <message>
        <source>Formula</source>
        <translation>Formula</translation>
    </message>
    <message>
        <source>Hyperlink</source>
        <translation>Hyperlink</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Insert</translation>
    </message>
    <message>
        <source>Insert text file</source>
        <translation>Insert text file</translation>
    </message>
    <message>
        <source>Interface mode</source>
        <translation>Interface mode</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Italic</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Load element template</source>
        <translation>Load element template</translation>
    </message>
    <message>
        <source>Load slide template</source>
        <translation>Load slide template</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>Lock</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>New document</source>
        <translation>New document</translation>
    </message>
    <message>
        <source>New project</source>
        <translation>New project</translation>
    </message>
    <message>
        <source>New slide</source>
        <translation>New slide</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>Object properties</source>
        <translation>Object properties</translation>
    </message>
    <message>
        <source>Online video</source>
        <translation>Online video</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Open document</source>
        <translation>Open document</translation>
    </message>
    <message>
        <source>Open from server</source>
        <translation>Open from server</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>Plain text</source>
        <translation>Plain text</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>Remove hyperlink</source>
        <translation>Remove hyperlink</translation>
    </message>
    <message>
        <source>Replace audio</source>
        <translation>Replace audio</translation>
    </message>
    <message>
        <source>Replace picture</source>
        <translation>Replace picture</translation>
    </message>
    <message>
        <source>Replace test</source>
        <translation>Replace test</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>Save element template</source>
        <translation>Save element template</translation>
    </message>
    <message>
        <source>Save slide template</source>
        <translation>Save slide template</translation>
    </message>
    <message>
        <source>Save to server</source>
        <translation>Save to server</translation>
    </message>
    <message>
        <source>Scenario</source>
        <translation>Scenario</translation>
    </message>
    <message>
        <source>Server list</source>
        <translation>Server list</translation>
    </message>
    <message>
        <source>Servers</source>
        <translation>Servers</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Slide properties</source>
        <translation>Slide properties</translation>
    </message>
    <message>
        <source>Slides</source>
        <translation>Slides</translation>
    </message>
    <message>
        <source>Strike out</source>
        <translation>Strike out</translation>
    </message>
    <message>
        <source>Table</source>
        <translation>Table</translation>
    </message>
    <message>
        <source>Templates</source>
        <translation>Templates</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Text colour</source>
        <translation>Text colour</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Underline</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>Unlock</translation>
    </message>
    <message>
        <source>View</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Web</source>
        <translation>Web</translation>
    </message>
    <message>
        <source>Web page</source>
        <translation>Web page</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Zoom out</translation>
    </message>
</context>
<context>
    <name>PxAboutDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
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
        <translation>Version:</translation>
    </message>
    <message>
        <source>123</source>
        <translation>123</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>PxAbstractAnswer</name>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
</context>
<context>
    <name>PxAbstractQuestion</name>
    <message>
        <source>It&apos;s correct</source>
        <translation>It&apos;s correct</translation>
    </message>
    <message>
        <source>It&apos;s incorrect</source>
        <translation>It&apos;s incorrect</translation>
    </message>
    <message>
        <source>Markers:</source>
        <translation>Markers:</translation>
    </message>
    <message>
        <source>Score: %1</source>
        <translation>Score: %1</translation>
    </message>
    <message>
        <source>Essay</source>
        <translation>Essay</translation>
    </message>
    <message>
        <source>New question</source>
        <translation>New question</translation>
    </message>
    <message>
        <source>Multiple selection</source>
        <translation>Multiple selection</translation>
    </message>
    <message>
        <source>Number input</source>
        <translation>Number input</translation>
    </message>
    <message>
        <source>Single selection</source>
        <translation>Single selection</translation>
    </message>
    <message>
        <source>Text input</source>
        <translation>Text input</translation>
    </message>
    <message>
        <source>Yes or No</source>
        <translation>Yes or No</translation>
    </message>
</context>
<context>
    <name>PxAcceptDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>text</source>
        <translation>text</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>PxAddFormulaDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Formula editor</source>
        <translation>Formula editor</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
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
        <translation>Enter MathML code:</translation>
    </message>
    <message>
        <source>LaTeX</source>
        <translation>LaTeX</translation>
    </message>
    <message>
        <source>WYSIWYG</source>
        <translation>WYSIWYG</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>PxAddTableDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Add table</source>
        <translation>Add table</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Enter rows count</source>
        <translation>Number of rows</translation>
    </message>
    <message>
        <source>Enter columns count</source>
        <translation>Number of columns</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>PxChooseStyleDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Choose style</source>
        <translation>Choose style</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Colour theme</source>
        <translation>Colour theme</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Accept</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>base</source>
        <translation>Base</translation>
    </message>
    <message>
        <source>graphite</source>
        <translation>Graphite</translation>
    </message>
    <message>
        <source>meadow</source>
        <translation>Meadow</translation>
    </message>
    <message>
        <source>plurex</source>
        <translation>Plurex</translation>
    </message>
    <message>
        <source>en</source>
        <comment>The code of the language of this translation (en, ru), never shown: the theme names are listed in its alphabetical order.</comment>
        <translation>en</translation>
    </message>
</context>
<context>
    <name>PxConverterSettings</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Converter settings</source>
        <translation>Converter settings</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Destination folder for converted files</source>
        <translation>Destination folder for converted files</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>The chosen folder does not exist.</source>
        <translation>The chosen folder does not exist.</translation>
    </message>
</context>
<context>
    <name>PxFontColorDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Choose colour</source>
        <translation>Choose colour</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>Channels</translation>
    </message>
    <message>
        <source>Palette</source>
        <translation>Palette</translation>
    </message>
    <message>
        <source>R</source>
        <translation>R</translation>
    </message>
    <message>
        <source>Red channel</source>
        <translation>Red channel</translation>
    </message>
    <message>
        <source>G</source>
        <translation>G</translation>
    </message>
    <message>
        <source>Green channel</source>
        <translation>Green channel</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>Blue channel</source>
        <translation>Blue channel</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Accept</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>PxFontSettingsDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Font settings</source>
        <translation>Font settings</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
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
        <translation>Font family</translation>
    </message>
    <message>
        <source>Font size</source>
        <translation>Font size</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>PxGraphicsDocumentTree</name>
    <message>
        <source>New project</source>
        <translation>New project</translation>
    </message>
    <message>
        <source>New slide</source>
        <translation>New slide</translation>
    </message>
    <message>
        <source>Close project/delete slide</source>
        <translation>Close project/delete slide</translation>
    </message>
    <message>
        <source>Project tree</source>
        <translation>Project tree</translation>
    </message>
</context>
<context>
    <name>PxGraphicsPixmapItem</name>
    <message>
        <source>Picture can&apos;t be shown</source>
        <translation>Picture can&apos;t be shown</translation>
    </message>
</context>
<context>
    <name>PxInputDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Enter name</source>
        <translation>Enter name</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>PxItemEffectsDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Object properties</source>
        <translation>Object properties</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Position and transform</source>
        <translation>Position and transform</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>Pix</source>
        <translation>px</translation>
    </message>
    <message>
        <source>Position X</source>
        <translation>Position X</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>Position Y</source>
        <translation>Position Y</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Rotate</translation>
    </message>
    <message>
        <source>Degrees</source>
        <translation>degrees</translation>
    </message>
    <message>
        <source>Overlay order</source>
        <translation>Overlay order</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>On top</source>
        <translation>On top</translation>
    </message>
    <message>
        <source>On bottom</source>
        <translation>On bottom</translation>
    </message>
    <message>
        <source>upper</source>
        <translation>upper</translation>
    </message>
    <message>
        <source>lower</source>
        <translation>lower</translation>
    </message>
    <message>
        <source>Graphics effects</source>
        <translation>Graphics effects</translation>
    </message>
    <message>
        <source>Effect</source>
        <translation>Effect</translation>
    </message>
    <message>
        <source>Shadow</source>
        <translation>Shadow</translation>
    </message>
    <message>
        <source>Blur</source>
        <translation>Blur</translation>
    </message>
    <message>
        <source>Default settings</source>
        <translation>Default settings</translation>
    </message>
    <message>
        <source>Offset X</source>
        <translation>Offset X</translation>
    </message>
    <message>
        <source>Offset Y</source>
        <translation>Offset Y</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Shadow colour</source>
        <translation>Shadow colour</translation>
    </message>
    <message>
        <source>--------------------</source>
        <translation>--------------------</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>Purple</translation>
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
        <translation>Blur radius</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacity</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Accept</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>PxLangsDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Choose language</source>
        <translation>Choose language</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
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
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>PxOpenSaveFileDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Choose file</source>
        <translation>Choose file</translation>
    </message>
    <message>
        <source>Choose folder</source>
        <translation>Choose folder</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Up one level</source>
        <translation>Up one level</translation>
    </message>
    <message>
        <source>Create folder</source>
        <translation>Create folder</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Extensions</source>
        <translation>File types</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Directory</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; already exists.
Do you want to replace it?</source>
        <translation>The file &quot;%1&quot; already exists.
Do you want to replace it?</translation>
    </message>
    <message>
        <source>Choose a file in the list.</source>
        <translation>Choose a file in the list.</translation>
    </message>
    <message>
        <source>Choose a folder in the list.</source>
        <translation>Choose a folder in the list.</translation>
    </message>
    <message>
        <source>Choose a folder to save the file in.</source>
        <translation>Choose a folder to save the file in.</translation>
    </message>
    <message>
        <source>New folder</source>
        <translation>New folder</translation>
    </message>
    <message>
        <source>Enter the name of the new folder</source>
        <translation>Enter the name of the new folder</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; could not be created.</source>
        <translation>The folder &quot;%1&quot; could not be created.</translation>
    </message>
    <message>
        <source>There is no file &quot;%1&quot;.</source>
        <translation>There is no file &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>There is no folder &quot;%1&quot;.</source>
        <translation>There is no folder &quot;%1&quot;.</translation>
    </message>
</context>
<context>
    <name>PxPagePropertiesDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Page properties</source>
        <translation>Page properties</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Slide name</source>
        <translation>Slide name</translation>
    </message>
    <message>
        <source>Page size</source>
        <translation>Page size</translation>
    </message>
    <message>
        <source>User settings</source>
        <translation>User settings</translation>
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
        <translation>Width</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>Units of measurement</source>
        <translation>Units of measurement</translation>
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
        <translation>Pixels</translation>
    </message>
    <message>
        <source>Millimetres</source>
        <translation>Millimetres</translation>
    </message>
    <message>
        <source>Centimetres</source>
        <translation>Centimetres</translation>
    </message>
    <message>
        <source>Inches</source>
        <translation>Inches</translation>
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
        <translation>Orientation</translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation>Landscape</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>Portrait</translation>
    </message>
    <message>
        <source>Scenario state</source>
        <translation>Scenario state</translation>
    </message>
    <message>
        <source>isVisited</source>
        <translation>Visited</translation>
    </message>
    <message>
        <source>isPassed</source>
        <translation>Passed</translation>
    </message>
    <message>
        <source>isLocked</source>
        <translation>Locked</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>PxPageSizeBlock</name>
    <message>
        <source>The page width and height must be at least one pixel.</source>
        <translation>The page width and height must be at least one pixel.</translation>
    </message>
</context>
<context>
    <name>PxPlurexMainForm</name>
    <message>
        <source>All Documents (*.pxf *.txt *.docx *.pptx);;Plurex Document (*.pxf);;Text Document (*.txt);;RTF Document (*.rtf);;MS Document (*.docx *.pptx)</source>
        <translation>All Documents (*.pxf *.txt *.docx *.pptx);;Plurex Document (*.pxf);;Text Document (*.txt);;RTF Document (*.rtf);;MS Document (*.docx *.pptx)</translation>
    </message>
    <message>
        <source>Plurex Document (*.pxf);;Text Document(*.txt);;SCORM 1.2 (*.zip);;SCORM 2004 (*.zip);;HTML5 (*.zip)</source>
        <translation>Plurex Document (*.pxf);;Text Document(*.txt);;SCORM 1.2 (*.zip);;SCORM 2004 (*.zip);;HTML5 (*.zip)</translation>
    </message>
    <message>
        <source>Application close</source>
        <translation>Closing the program</translation>
    </message>
    <message>
        <source>Application PlurexPro will be closed! Are you sure?</source>
        <translation>Do you want to close PlurexPro?</translation>
    </message>
    <message>
        <source>Project %1</source>
        <translation>Project %1</translation>
    </message>
    <message>
        <source>Closing a project</source>
        <translation>Closing a project</translation>
    </message>
    <message>
        <source>Can&apos;t add page. Please select slide or document.</source>
        <translation>Can&apos;t add a page. Please select a slide or a document.</translation>
    </message>
    <message>
        <source>Project can&apos;t be loaded. Error code: %1</source>
        <translation>Project can&apos;t be loaded. Error code: %1</translation>
    </message>
    <message>
        <source>Project can&apos;t be saved. Error code: %1</source>
        <translation>Project can&apos;t be saved. Error code: %1</translation>
    </message>
    <message>
        <source>New Document</source>
        <translation>New document</translation>
    </message>
    <message>
        <source>New Page</source>
        <translation>New Page</translation>
    </message>
    <message>
        <source>Reopening a project</source>
        <translation>Reopening a project</translation>
    </message>
    <message>
        <source>This project is already open.
All unsaved changes will be lost.
Continue?</source>
        <translation>This project is already open.
All unsaved changes will be lost.
Continue?</translation>
    </message>
    <message>
        <source>The chosen file is a slide.
It can be added to a new project.
Continue?</source>
        <translation>The chosen file is a slide.
It can be added to a new project.
Continue?</translation>
    </message>
    <message>
        <source>The chosen file is an element.
It can be added to a new slide of a new project.
Continue?</source>
        <translation>The chosen file is an element.
It can be added to a new slide of a new project.
Continue?</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>Document has wrong format or corrupted.</source>
        <translation>The document has a wrong format or is damaged.</translation>
    </message>
    <message>
        <source>Loading document. Please wait.</source>
        <translation>Loading document. Please wait.</translation>
    </message>
    <message>
        <source>Saving document. Please wait.</source>
        <translation>Saving document. Please wait.</translation>
    </message>
    <message>
        <source>This format is not supported.</source>
        <translation>This format is not supported.</translation>
    </message>
    <message>
        <source>Project &quot;%1&quot; was changed by another user.
Reload it?</source>
        <translation>Project &quot;%1&quot; was changed by another user.
Reload it?</translation>
    </message>
    <message>
        <source>Project &quot;%1&quot; was changed.</source>
        <translation>Project &quot;%1&quot; was changed.</translation>
    </message>
    <message>
        <source>Project can&apos;t be reloaded. The open copy is kept. Error code: %1</source>
        <translation>Project can&apos;t be reloaded. The open copy is kept. Error code: %1</translation>
    </message>
    <message>
        <source>Picture Files (*.bmp *.jpg *.jpeg *.png)</source>
        <translation>Picture Files (*.bmp *.jpg *.jpeg *.png)</translation>
    </message>
    <message>
        <source>Loading Picture</source>
        <translation>Loading Picture</translation>
    </message>
    <message>
        <source>Keep the old size of the picture?
If you press No, the picture is loaded in its original size.</source>
        <translation>Keep the old size of the picture?
If you press No, the picture is loaded in its original size.</translation>
    </message>
    <message>
        <source>Audio Files (*.mp3 *.wav *.ogg *.wma)</source>
        <translation>Audio Files (*.mp3 *.wav *.ogg *.wma)</translation>
    </message>
    <message>
        <source>Test Document (*.pxf)</source>
        <translation>Test Document (*.pxf)</translation>
    </message>
    <message>
        <source>Can&apos;t add item. Please select slide.</source>
        <translation>Can&apos;t add an item. Please select a slide.</translation>
    </message>
    <message>
        <source>New text</source>
        <translation>New text</translation>
    </message>
    <message>
        <source>Picture Files (*.bmp *.jpg *.jpeg *.png);;Vector Files (*.svg)</source>
        <translation>Picture Files (*.bmp *.jpg *.jpeg *.png);;Vector Files (*.svg)</translation>
    </message>
    <message>
        <source>The picture can&apos;t be read: %1</source>
        <translation>The picture can&apos;t be read: %1</translation>
    </message>
    <message>
        <source>Flash (*.swf)</source>
        <translation>Flash (*.swf)</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>Try</source>
        <translation>Try</translation>
    </message>
    <message>
        <source>Name is too long! The project is not saved!</source>
        <translation>Name is too long! The project is not saved!</translation>
    </message>
    <message>
        <source>The project name contains an invalid character - space</source>
        <translation>The project name contains an invalid character - space</translation>
    </message>
    <message>
        <source>The project name contains an invalid character - &apos;%1&apos;</source>
        <translation>The project name contains an invalid character - &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Name is not selected, the project is not saved!</source>
        <translation>No name is chosen. The project is not saved!</translation>
    </message>
    <message>
        <source>Connecting to the server...</source>
        <translation>Connecting to the server...</translation>
    </message>
    <message>
        <source>Connection with server lost. Please, try later.</source>
        <translation>The connection with the server is lost. Please try again later.</translation>
    </message>
    <message>
        <source>Sending file to the server...</source>
        <translation>Sending file to the server...</translation>
    </message>
    <message>
        <source>You have no right to edit it!</source>
        <translation>You have no right to edit it!</translation>
    </message>
    <message>
        <source>The file can&apos;t be saved to the server. Error code: %1</source>
        <translation>The file can&apos;t be saved to the server. Error code: %1</translation>
    </message>
    <message>
        <source>Server not selected. Project save fail.</source>
        <translation>No server is selected. The project is not saved.</translation>
    </message>
    <message>
        <source>The connection to the server is lost. The document can&apos;t be loaded.</source>
        <translation>The connection to the server is lost. The document can&apos;t be loaded.</translation>
    </message>
    <message>
        <source>Getting the list of projects...</source>
        <translation>Getting the list of projects...</translation>
    </message>
    <message>
        <source>The file can&apos;t be loaded from the server. Error code: %1</source>
        <translation>The file can&apos;t be loaded from the server. Error code: %1</translation>
    </message>
    <message>
        <source>Loading document from server. Please wait.</source>
        <translation>Loading document from server. Please wait.</translation>
    </message>
    <message>
        <source>Getting the project from the server...</source>
        <translation>Getting the project from the server...</translation>
    </message>
    <message>
        <source>Plurex Document (*.pxf)</source>
        <translation>Plurex Document (*.pxf)</translation>
    </message>
    <message>
        <source>The chosen file is an element.
It can be added to the current slide.
Continue?</source>
        <translation>The chosen file is an element.
It can be added to the current slide.
Continue?</translation>
    </message>
    <message>
        <source>The chosen file is a project.
Its slides can be added after the current slide.
Continue?</source>
        <translation>The chosen file is a project.
Its slides can be added after the current slide.
Continue?</translation>
    </message>
    <message>
        <source>Slide can&apos;t be loaded. Error code: %1</source>
        <translation>Slide can&apos;t be loaded. Error code: %1</translation>
    </message>
    <message>
        <source>Can&apos;t save. Please select slide.</source>
        <translation>Can&apos;t save. Please select a slide.</translation>
    </message>
    <message>
        <source>Slide can&apos;t be saved. Error code: %1</source>
        <translation>Slide can&apos;t be saved. Error code: %1</translation>
    </message>
    <message>
        <source>Can&apos;t load. This file is Project.</source>
        <translation>Can&apos;t load: this file is a project.</translation>
    </message>
    <message>
        <source>Can&apos;t load. This file is set of Slides.</source>
        <translation>Can&apos;t load: this file is a set of slides.</translation>
    </message>
    <message>
        <source>Element can&apos;t be loaded. Error code: %1</source>
        <translation>Element can&apos;t be loaded. Error code: %1</translation>
    </message>
    <message>
        <source>Can&apos;t save. Please select item.</source>
        <translation>Can&apos;t save. Please select an item.</translation>
    </message>
    <message>
        <source>Element can&apos;t be saved. Error code: %1</source>
        <translation>Element can&apos;t be saved. Error code: %1</translation>
    </message>
    <message>
        <source>Plain Text files (*.txt)</source>
        <translation>Plain Text files (*.txt)</translation>
    </message>
    <message>
        <source>File &quot;%1&quot; can&apos;t be opened.</source>
        <translation>File &quot;%1&quot; can&apos;t be opened.</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>The chosen file is too big and will not be loaded in full. Continue?</source>
        <translation>The chosen file is too big and will not be loaded in full. Continue?</translation>
    </message>
    <message>
        <source>File &quot;%1&quot; can&apos;t be read.</source>
        <translation>File &quot;%1&quot; can&apos;t be read.</translation>
    </message>
    <message>
        <source>Slide %1</source>
        <translation>Slide %1</translation>
    </message>
    <message>
        <source>The current project will be closed. Save it?</source>
        <translation>The current project will be closed. Save it?</translation>
    </message>
    <message>
        <source>Deleting a page</source>
        <translation>Deleting a page</translation>
    </message>
    <message>
        <source>Current page will be deleted. Continue?</source>
        <translation>The current page will be deleted. Continue?</translation>
    </message>
    <message>
        <source>Can&apos;t open options dialog. Please select slide.</source>
        <translation>Can&apos;t open the options dialog. Please select a slide.</translation>
    </message>
    <message>
        <source>Setting language</source>
        <translation>Setting language</translation>
    </message>
    <message>
        <source>The application needs a restart
to apply the new language.
Restart now?</source>
        <translation>The application needs a restart
to apply the new language.
Restart now?</translation>
    </message>
    <message>
        <source>Test can&apos;t be loaded.</source>
        <translation>Test can&apos;t be loaded.</translation>
    </message>
    <message>
        <source>Test is not fully passed!</source>
        <translation>The test was not finished.</translation>
    </message>
    <message>
        <source>Project &quot;%1&quot; will be closed. Save?</source>
        <translation>Project &quot;%1&quot; will be closed. Save it?</translation>
    </message>
    <message>
        <source>Sorry, the RTF format is not supported yet.</source>
        <translation>Sorry, the RTF format is not supported yet.</translation>
    </message>
</context>
<context>
    <name>PxProgressDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>Please wait...</translation>
    </message>
    <message>
        <source>%p%</source>
        <translation>%p%</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>PxPxfPlugin</name>
    <message>
        <source>Saved Page</source>
        <translation>Saved Page</translation>
    </message>
    <message>
        <source>Saved Element</source>
        <translation>Saved Element</translation>
    </message>
</context>
<context>
    <name>PxQuestionDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Information Message</source>
        <translation>Information Message</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>PxQuestionTypeButton</name>
    <message>
        <source>CHOOSE</source>
        <translation>CHOOSE</translation>
    </message>
</context>
<context>
    <name>PxQuestionTypeDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Choose question type</source>
        <translation>Choose question type</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Single selection</source>
        <translation>Single selection</translation>
    </message>
    <message>
        <source>Multiple selection</source>
        <translation>Multiple selection</translation>
    </message>
    <message>
        <source>Number input</source>
        <translation>Number input</translation>
    </message>
    <message>
        <source>Text input</source>
        <translation>Text input</translation>
    </message>
    <message>
        <source>Sequencing</source>
        <translation>Sequencing</translation>
    </message>
    <message>
        <source>Yes or No</source>
        <translation>Yes or No</translation>
    </message>
    <message>
        <source>Essay</source>
        <translation>Essay</translation>
    </message>
    <message>
        <source>Pairs</source>
        <translation>Pairs</translation>
    </message>
    <message>
        <source>Nested answers</source>
        <translation>Nested answers</translation>
    </message>
    <message>
        <source>Word bank</source>
        <translation>Word bank</translation>
    </message>
    <message>
        <source>Fill in the blank</source>
        <translation>Fill in the blank</translation>
    </message>
    <message>
        <source>Active area</source>
        <translation>Active area</translation>
    </message>
    <message>
        <source>Likert scale</source>
        <translation>Likert scale</translation>
    </message>
    <message>
        <source>Tables</source>
        <translation>Tables</translation>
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
        <translation>Open test</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Save test</source>
        <translation>Save test</translation>
    </message>
    <message>
        <source>Test preview</source>
        <translation>Test preview</translation>
    </message>
    <message>
        <source>Test settings</source>
        <translation>Test settings</translation>
    </message>
    <message>
        <source>Test description</source>
        <translation>Test description</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Add theme</source>
        <translation>Add theme</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Add question</source>
        <translation>Add question</translation>
    </message>
    <message>
        <source>Question list</source>
        <translation>Question list</translation>
    </message>
    <message>
        <source>Delete question</source>
        <translation>Delete question</translation>
    </message>
    <message>
        <source>Total test  score:</source>
        <translation>Total test score:</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Selected question</source>
        <translation>Selected question</translation>
    </message>
    <message>
        <source>Add picture</source>
        <translation>Add picture</translation>
    </message>
    <message>
        <source>Add pxf element</source>
        <translation>Add pxf element</translation>
    </message>
    <message>
        <source>Add answer</source>
        <translation>Add answer</translation>
    </message>
    <message>
        <source>Up answer</source>
        <translation>Move the answer up</translation>
    </message>
    <message>
        <source>Down answer</source>
        <translation>Move the answer down</translation>
    </message>
    <message>
        <source>Answer list</source>
        <translation>Answer list</translation>
    </message>
    <message>
        <source>Add object</source>
        <translation>Add object</translation>
    </message>
    <message>
        <source>Delete answer</source>
        <translation>Delete answer</translation>
    </message>
    <message>
        <source>№</source>
        <translation>№</translation>
    </message>
    <message>
        <source>Answer text</source>
        <translation>Answer text</translation>
    </message>
    <message>
        <source>Score</source>
        <translation>Score</translation>
    </message>
    <message>
        <source>Question settings</source>
        <translation>Question settings</translation>
    </message>
    <message>
        <source>Hide settings</source>
        <translation>Hide settings</translation>
    </message>
    <message>
        <source>Notify</source>
        <translation>Notify</translation>
    </message>
    <message>
        <source>Tries</source>
        <translation>Tries</translation>
    </message>
    <message>
        <source>Shuffling</source>
        <translation>Shuffling</translation>
    </message>
    <message>
        <source>Passing Score</source>
        <translation>Passing Score</translation>
    </message>
    <message>
        <source>Correct</source>
        <translation>Correct</translation>
    </message>
    <message>
        <source>Correct answer</source>
        <translation>Correct answer</translation>
    </message>
    <message>
        <source>on</source>
        <translation>on</translation>
    </message>
    <message>
        <source>off</source>
        <translation>off</translation>
    </message>
    <message>
        <source>Incorrect</source>
        <translation>Incorrect</translation>
    </message>
    <message>
        <source>Question Score</source>
        <translation>Question score</translation>
    </message>
    <message>
        <source>Incorrect answer</source>
        <translation>Incorrect answer</translation>
    </message>
    <message>
        <source>Plurex Document (*.pxf)</source>
        <translation>Plurex Document (*.pxf)</translation>
    </message>
    <message>
        <source>Show settings</source>
        <translation>Show settings</translation>
    </message>
    <message>
        <source>Do you really want to close test?</source>
        <translation>Do you really want to close the test?</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Do you want to save test?</source>
        <translation>Do you want to save the test?</translation>
    </message>
    <message>
        <source>Application close</source>
        <translation>Closing the program</translation>
    </message>
    <message>
        <source>Application PlurexPro will be closed! Are you sure?</source>
        <translation>Do you want to close PlurexPro?</translation>
    </message>
    <message>
        <source>Loading tests from a server is not supported yet!</source>
        <translation>Loading tests from a server is not supported yet!</translation>
    </message>
    <message>
        <source>The file was not found!</source>
        <translation>The file was not found!</translation>
    </message>
    <message>
        <source>Setting language</source>
        <translation>Setting language</translation>
    </message>
    <message>
        <source>The application needs a restart
to apply the new language.
Restart now?</source>
        <translation>The application needs a restart
to apply the new language.
Restart now?</translation>
    </message>
    <message>
        <source>Correct numeric character</source>
        <translation>Correct number</translation>
    </message>
    <message>
        <source>Correct text</source>
        <translation>Correct text</translation>
    </message>
    <message>
        <source>The answer to this question will be written by the respondent</source>
        <translation>The answer to this question will be written by the respondent</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Picture Files (*.bmp *.jpg *.jpeg *.png)</source>
        <translation>Picture Files (*.bmp *.jpg *.jpeg *.png)</translation>
    </message>
    <message>
        <source>Some required fields are empty!</source>
        <translation>Some required fields are empty!</translation>
    </message>
    <message>
        <source>No file was chosen. The test was not saved.</source>
        <translation>No file was chosen. The test was not saved.</translation>
    </message>
    <message>
        <source>The test could not be written!</source>
        <translation>The test could not be written!</translation>
    </message>
    <message>
        <source>Error in zip function!</source>
        <translation>Error in zip function!</translation>
    </message>
    <message>
        <source>No file was chosen. No test was opened.</source>
        <translation>No file was chosen. No test was opened.</translation>
    </message>
    <message>
        <source>Loading test...</source>
        <translation>Loading test...</translation>
    </message>
    <message>
        <source>Unknown object!</source>
        <translation>Unknown object!</translation>
    </message>
    <message>
        <source>Object is not a test!</source>
        <translation>Object is not a test!</translation>
    </message>
    <message>
        <source>Document has wrong format or corrupted.</source>
        <translation>The document has a wrong format or is damaged.</translation>
    </message>
    <message>
        <source>Loading preview...</source>
        <translation>Loading preview...</translation>
    </message>
    <message>
        <source>Single selection</source>
        <translation>Single selection</translation>
    </message>
    <message>
        <source>Multiple selection</source>
        <translation>Multiple selection</translation>
    </message>
    <message>
        <source>Number input</source>
        <translation>Number input</translation>
    </message>
    <message>
        <source>Text input</source>
        <translation>Text input</translation>
    </message>
    <message>
        <source>Yes or No</source>
        <translation>Yes or No</translation>
    </message>
    <message>
        <source>Essay</source>
        <translation>Essay</translation>
    </message>
    <message>
        <source>A test can hold at most %1 questions.</source>
        <translation>A test can hold at most %1 questions.</translation>
    </message>
    <message>
        <source>A question can hold at most %1 answers.</source>
        <translation>A question can hold at most %1 answers.</translation>
    </message>
    <message>
        <source>A test can hold at most %1 answers.</source>
        <translation>A test can hold at most %1 answers.</translation>
    </message>
</context>
<context>
    <name>PxScenarioActionDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Scenario action</source>
        <translation>Scenario action</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Action type</source>
        <translation>Action type</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>Lock</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>Unlock</translation>
    </message>
    <message>
        <source>Mark as passed</source>
        <translation>Mark as passed</translation>
    </message>
    <message>
        <source>Mark as not passed</source>
        <translation>Mark as not passed</translation>
    </message>
    <message>
        <source>This object</source>
        <translation>This object</translation>
    </message>
    <message>
        <source>All nested</source>
        <translation>All nested</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>Slides</source>
        <translation>Slides</translation>
    </message>
</context>
<context>
    <name>PxScenarioSlideDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Slide scenario</source>
        <translation>Slide scenario</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Delete action</source>
        <translation>Delete action</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>Action list</source>
        <translation>Action list</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>Event list</source>
        <translation>Event list</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Complete</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Failed</translation>
    </message>
    <message>
        <source>Add action</source>
        <translation>Add action</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Finish</translation>
    </message>
    <message>
        <source>When the slide is locked</source>
        <translation>When the slide is locked</translation>
    </message>
    <message>
        <source>When the slide is unlocked</source>
        <translation>When the slide is unlocked</translation>
    </message>
    <message>
        <source>When the slide is passed</source>
        <translation>When the slide is passed</translation>
    </message>
    <message>
        <source>When the slide is marked as not passed</source>
        <translation>When the slide is marked as not passed</translation>
    </message>
    <message>
        <source>When the slide is viewed</source>
        <translation>When the slide is viewed</translation>
    </message>
    <message>
        <source>When the test is passed</source>
        <translation>When the test is passed</translation>
    </message>
    <message>
        <source>When the test is failed</source>
        <translation>When the test is failed</translation>
    </message>
</context>
<context>
    <name>PxScenarioTestDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>New test</source>
        <translation>New test</translation>
    </message>
    <message>
        <source>close</source>
        <translation>close</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>Decline</translation>
    </message>
    <message>
        <source>Create test</source>
        <translation>Create test</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Test name</source>
        <translation>Test name</translation>
    </message>
    <message>
        <source>Test weight</source>
        <translation>Test weight</translation>
    </message>
    <message>
        <source>Delete question</source>
        <translation>Delete question</translation>
    </message>
    <message>
        <source>Delete answer</source>
        <translation>Delete answer</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>Question list</source>
        <translation>Question list</translation>
    </message>
    <message>
        <source>Add question</source>
        <translation>Add question</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>Test description</source>
        <translation>Test description</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Question name</source>
        <translation>Question name</translation>
    </message>
    <message>
        <source>Question weight</source>
        <translation>Question weight</translation>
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
        <translation>Question text</translation>
    </message>
    <message>
        <source>Single</source>
        <translation>Single</translation>
    </message>
    <message>
        <source>Multiple</source>
        <translation>Multiple</translation>
    </message>
    <message>
        <source>In writing</source>
        <translation>In writing</translation>
    </message>
    <message>
        <source>Question type</source>
        <translation>Question type</translation>
    </message>
    <message>
        <source>Answer list</source>
        <translation>Answer list</translation>
    </message>
    <message>
        <source>Add answer</source>
        <translation>Add answer</translation>
    </message>
    <message>
        <source>Answer text</source>
        <translation>Answer text</translation>
    </message>
    <message>
        <source>Wrong</source>
        <translation>Wrong</translation>
    </message>
    <message>
        <source>Correct</source>
        <translation>Correct</translation>
    </message>
    <message>
        <source>Correctly</source>
        <translation>Correctly</translation>
    </message>
    <message>
        <source>The test could not be written to the file!</source>
        <translation>The test could not be written to the file!</translation>
    </message>
    <message>
        <source>Some required fields are empty!</source>
        <translation>Some required fields are empty!</translation>
    </message>
    <message>
        <source>Select a question!</source>
        <translation>Select a question!</translation>
    </message>
    <message>
        <source>There is only one answer for this question type!</source>
        <translation>There is only one answer for this question type!</translation>
    </message>
    <message>
        <source>Select an answer!</source>
        <translation>Select an answer!</translation>
    </message>
    <message>
        <source>Save changes</source>
        <translation>Save changes</translation>
    </message>
    <message>
        <source>New question</source>
        <translation>New question</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Only one answer required for this question type. Do you want to delete all answers?</source>
        <translation>This type of question takes only one answer. Do you want to delete all answers?</translation>
    </message>
    <message>
        <source>New answer</source>
        <translation>New answer</translation>
    </message>
</context>
<context>
    <name>PxSelectDocumensDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Documents on server</source>
        <translation>Documents on server</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>PxSelectDocumentNameDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>New project</source>
        <translation>New project</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Enter project name</source>
        <translation>Enter project name</translation>
    </message>
    <message>
        <source>Project_1</source>
        <translation>Project_1</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>PxSelectPageSizeDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>New slide</source>
        <translation>New slide</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Slide name</source>
        <translation>Slide name</translation>
    </message>
    <message>
        <source>Page size</source>
        <translation>Page size</translation>
    </message>
    <message>
        <source>User settings</source>
        <translation>User settings</translation>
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
        <translation>Width</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>Units of measurement</source>
        <translation>Units of measurement</translation>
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
        <translation>Pixels</translation>
    </message>
    <message>
        <source>Millimetres</source>
        <translation>Millimetres</translation>
    </message>
    <message>
        <source>Centimetres</source>
        <translation>Centimetres</translation>
    </message>
    <message>
        <source>Inches</source>
        <translation>Inches</translation>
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
        <translation>Orientation</translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation>Landscape</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>Portrait</translation>
    </message>
    <message>
        <source>Slide_1</source>
        <translation>Slide_1</translation>
    </message>
    <message>
        <source>Slide settings</source>
        <translation>Slide settings</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Create</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>PxSelectUrlDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Enter URL</source>
        <translation>Enter URL</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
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
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>PxServerManager</name>
    <message>
        <source>Server manager</source>
        <translation>Server manager</translation>
    </message>
    <message>
        <source>Choose server</source>
        <translation>Choose server</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Server name</source>
        <translation>Server name</translation>
    </message>
    <message>
        <source>Server owner</source>
        <translation>Server owner</translation>
    </message>
    <message>
        <source>Server information</source>
        <translation>Server information</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Login</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Add server</source>
        <translation>Add server</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Delete server</source>
        <translation>Delete server</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Edit data</source>
        <translation>Edit data</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Server with such address, port and user already exists!</source>
        <translation>A server with this address, port and user already exists!</translation>
    </message>
    <message>
        <source>Server with the same name already exists!</source>
        <translation>A server with the same name already exists!</translation>
    </message>
    <message>
        <source>No server is selected!</source>
        <translation>No server is selected!</translation>
    </message>
    <message>
        <source>Server with same name already exists!</source>
        <translation>A server with the same name already exists!</translation>
    </message>
</context>
<context>
    <name>PxServerSettingsDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Server settings</source>
        <translation>Server settings</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>name</source>
        <translation>name</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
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
        <translation>Login</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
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
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>The port must be a whole number from 1 to 65535.</source>
        <translation>The port must be a whole number from 1 to 65535.</translation>
    </message>
</context>
<context>
    <name>PxTcpClient</name>
    <message>
        <source>Action is successful</source>
        <translation>Action is successful</translation>
    </message>
    <message>
        <source>Internal program error (code %1)</source>
        <translation>Internal program error (code %1)</translation>
    </message>
    <message>
        <source>The server answered incorrectly (code %1)</source>
        <translation>The server answered incorrectly (code %1)</translation>
    </message>
    <message>
        <source>Failed to connect to server</source>
        <translation>Failed to connect to the server</translation>
    </message>
    <message>
        <source>The server did not answer in time</source>
        <translation>The server did not answer in time</translation>
    </message>
    <message>
        <source>Could not agree the protocol version</source>
        <translation>Could not agree the protocol version</translation>
    </message>
    <message>
        <source>Incorrect login or password</source>
        <translation>Incorrect login or password</translation>
    </message>
    <message>
        <source>Project with the requested name not found</source>
        <translation>No project with the requested name was found</translation>
    </message>
    <message>
        <source>Writing to the server is denied</source>
        <translation>Writing to the server is denied</translation>
    </message>
    <message>
        <source>The project name holds characters the server cannot store</source>
        <translation>The project name holds characters the server cannot store</translation>
    </message>
    <message>
        <source>The project is too large to be kept on the server</source>
        <translation>The project is too large to be kept on the server</translation>
    </message>
    <message>
        <source>The user name and password are too long for the server</source>
        <translation>The user name and password are too long for the server</translation>
    </message>
    <message>
        <source>Unknown error (code %1)</source>
        <translation>Unknown error (code %1)</translation>
    </message>
</context>
<context>
    <name>PxTestItem</name>
    <message>
        <source>New test</source>
        <translation>New test</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
</context>
<context>
    <name>PxTestPlayerDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Test player</source>
        <translation>Test player</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Previous step</source>
        <translation>Previous step</translation>
    </message>
    <message>
        <source>Finish test</source>
        <translation>Finish test</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Finish</translation>
    </message>
    <message>
        <source>Next step</source>
        <translation>Next step</translation>
    </message>
    <message>
        <source>You scored %1 of %2 points!</source>
        <translation>You scored %1 of %2 points!</translation>
    </message>
</context>
<context>
    <name>PxTestPlayerDlg3000</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Test player</source>
        <translation>Test player</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Previous step</source>
        <translation>Previous step</translation>
    </message>
    <message>
        <source>Finish test</source>
        <translation>Finish test</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Finish</translation>
    </message>
    <message>
        <source>Next step</source>
        <translation>Next step</translation>
    </message>
</context>
<context>
    <name>PxTestPlayerWidget</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Enter an answer</source>
        <translation>Enter an answer</translation>
    </message>
</context>
<context>
    <name>PxTestPlayerWidget3000</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Unknown object!</source>
        <translation>Unknown object!</translation>
    </message>
    <message>
        <source>Object is not a test!</source>
        <translation>Object is not a test!</translation>
    </message>
    <message>
        <source>Test passed! You scored %1 of %2 points!</source>
        <translation>Test passed! You scored %1 of %2 points!</translation>
    </message>
    <message>
        <source>Test failed! You scored %1 of %2 points!</source>
        <translation>Test failed! You scored %1 of %2 points!</translation>
    </message>
    <message>
        <source>Sending result...</source>
        <translation>Sending result...</translation>
    </message>
    <message>
        <source>The result was not sent. %1</source>
        <translation>The result was not sent. %1</translation>
    </message>
    <message>
        <source>No result service is set up.</source>
        <translation>No result service is set up.</translation>
    </message>
    <message>
        <source>The result service address is not valid.</source>
        <translation>The result service address is not valid.</translation>
    </message>
    <message>
        <source>The result service did not answer in time.</source>
        <translation>The result service did not answer in time.</translation>
    </message>
    <message>
        <source>The result service answered with status %1.</source>
        <translation>The result service answered with status %1.</translation>
    </message>
    <message>
        <source>The result service could not be reached.</source>
        <translation>The result service could not be reached.</translation>
    </message>
</context>
<context>
    <name>PxTestSettingsDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Test settings</source>
        <translation>Test settings</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Test name</source>
        <translation>Test name</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Questionnaire</source>
        <translation>Questionnaire</translation>
    </message>
    <message>
        <source>End point address</source>
        <translation>End point address</translation>
    </message>
    <message>
        <source>Time unlimited</source>
        <translation>Time unlimited</translation>
    </message>
    <message>
        <source>Time limited</source>
        <translation>Time limited</translation>
    </message>
    <message>
        <source>sec</source>
        <translation>sec</translation>
    </message>
    <message>
        <source>Tries</source>
        <translation>Tries</translation>
    </message>
    <message>
        <source>Accuracy ,%</source>
        <translation>Accuracy, %</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>PxWelcomePage</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Recent documents</source>
        <translation>Recent documents</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Other documents</source>
        <translation>Other documents</translation>
    </message>
    <message>
        <source>Remote libraries</source>
        <translation>Remote libraries</translation>
    </message>
    <message>
        <source>Library</source>
        <translation>Library</translation>
    </message>
    <message>
        <source>Other library</source>
        <translation>Other library</translation>
    </message>
    <message>
        <source>Plurex Pro</source>
        <translation>Plurex Pro</translation>
    </message>
    <message>
        <source>Interactive lessons and tests for the classroom</source>
        <translation>Interactive lessons and tests for the classroom</translation>
    </message>
    <message>
        <source>Welcome!</source>
        <translation>Welcome!</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>language</source>
        <translation>language</translation>
    </message>
    <message>
        <source>style</source>
        <translation>style</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>New</source>
        <translation>New</translation>
    </message>
    <message>
        <source>curse</source>
        <translation>course</translation>
    </message>
    <message>
        <source>test</source>
        <translation>test</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
</context>
<context>
    <name>QApplication</name>
    <message>
        <source>Checking for updates...</source>
        <translation>Checking for updates...</translation>
    </message>
    <message>
        <source>A new version is available. Please visit our site to download it.</source>
        <translation>A new version is available. Please visit our site to download it.</translation>
    </message>
    <message>
        <source>Starting...</source>
        <translation>Starting...</translation>
    </message>
    <message>
        <source>Sending logs...</source>
        <translation>Sending logs...</translation>
    </message>
    <message>
        <source>Plain text page</source>
        <translation>Plain text page</translation>
    </message>
    <message>
        <source>Error in &quot;MML&quot; code.</source>
        <translation>Error in &quot;MML&quot; code.</translation>
    </message>
    <message>
        <source>Line: %1 Column: %2</source>
        <translation>Line: %1 Column: %2</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>PlurexPro lesson editor</source>
        <translation>PlurexPro lesson editor</translation>
    </message>
</context>
</TS>
