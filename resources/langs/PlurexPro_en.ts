<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="en_US">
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
        <source>It's correct</source>
        <translation>It's correct</translation>
    </message>
    <message>
        <source>It's incorrect</source>
        <translation>It's incorrect</translation>
    </message>
    <message>
        <source>Markers:</source>
        <translation>Markers:</translation>
    </message>
    <message>
        <source>Score: </source>
        <translation>Score: </translation>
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
        <source>Multy selection</source>
        <translation>Multy selection</translation>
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
        <source>Color theme</source>
        <translation>Color theme</translation>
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
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Up to level</source>
        <translation>Up to level</translation>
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
        <translation>Extensions</translation>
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
        <translation>Directory</translation>
    </message>
    <message>
        <source>The file "%1" already exists.
Do you want to replace it?</source>
        <translation>The file "%1" already exists.
Do you want to replace it?</translation>
    </message>
    <message>
        <source>Choose a file in the list.</source>
        <translation>Choose a file in the list.</translation>
    </message>
    <message>
        <source>Choose a folder to save the file in.</source>
        <translation>Choose a folder to save the file in.</translation>
    </message>
    <message>
        <source>New Dirrectory</source>
        <translation>New Dirrectory</translation>
    </message>
    <message>
        <source>Input name of new dirrectory</source>
        <translation>Input name of new dirrectory</translation>
    </message>
    <message>
        <source>The folder "%1" could not be created.</source>
        <translation>The folder "%1" could not be created.</translation>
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
        <source>Single Selection</source>
        <translation>Single Selection</translation>
    </message>
    <message>
        <source>Multy selection</source>
        <translation>Multy selection</translation>
    </message>
    <message>
        <source>Numeric input</source>
        <translation>Numeric input</translation>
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
        <translation>Total test  score:</translation>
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
        <translation>Up answer</translation>
    </message>
    <message>
        <source>Down answer</source>
        <translation>Down answer</translation>
    </message>
    <message>
        <source>Answers list</source>
        <translation>Answers list</translation>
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
        <translation>Question Score</translation>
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
        <translation>Do you really want to close test?</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Do you want to save test?</source>
        <translation>Do you want to save test?</translation>
    </message>
    <message>
        <source>Application close</source>
        <translation>Application close</translation>
    </message>
    <message>
        <source>Application PlurexPro will be closed! Are you sure?</source>
        <translation>Application PlurexPro will be closed! Are you sure?</translation>
    </message>
    <message>
        <source>Load tests from server not support now!</source>
        <translation>Load tests from server not support now!</translation>
    </message>
    <message>
        <source>This file not found!</source>
        <translation>This file not found!</translation>
    </message>
    <message>
        <source>Setting language</source>
        <translation>Setting language</translation>
    </message>
    <message>
        <source>Restart application needed 
for apply new language. 
Restart now?</source>
        <translation>Restart application needed 
for apply new language. 
Restart now?</translation>
    </message>
    <message>
        <source>Correct numeric character</source>
        <translation>Correct numeric character</translation>
    </message>
    <message>
        <source>Correct text</source>
        <translation>Correct text</translation>
    </message>
    <message>
        <source>Answer for this question will be writen by respondent</source>
        <translation>Answer for this question will be writen by respondent</translation>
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
        <source>One of several data fields are empty!</source>
        <translation>One of several data fields are empty!</translation>
    </message>
    <message>
        <source>Path is not chosen.Test will not be saved!</source>
        <translation>Path is not chosen.Test will not be saved!</translation>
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
        <source>Path is not chosen.Test will not be loaded!</source>
        <translation>Path is not chosen.Test will not be loaded!</translation>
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
        <translation>Document has wrong format or corrupted.</translation>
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
        <source>Multy selection</source>
        <translation>Multy selection</translation>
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
        <source>You are scores </source>
        <translation>You are scores </translation>
    </message>
    <message>
        <source> of </source>
        <translation> of </translation>
    </message>
    <message>
        <source> score points!</source>
        <translation> score points!</translation>
    </message>
    <message>
        <source>Test is passed!</source>
        <translation>Test is passed!</translation>
    </message>
    <message>
        <source>Test failed!</source>
        <translation>Test failed!</translation>
    </message>
    <message>
        <source>Sending result...</source>
        <translation>Sending result...</translation>
    </message>
    <message>
        <source>The result was not sent. </source>
        <translation>The result was not sent. </translation>
    </message>
</context>
<context>
    <name>PxTestResultSender</name>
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
        <source>Questionary</source>
        <translation>Questionary</translation>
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
        <source>(sec)</source>
        <translation>(sec)</translation>
    </message>
    <message>
        <source>Tries</source>
        <translation>Tries</translation>
    </message>
    <message>
        <source>Accuracy ,%</source>
        <translation>Accuracy ,%</translation>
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
        <translation>curse</translation>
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
</TS>