<!DOCTYPE html>
<html>
<head>
<meta charset="utf-8">
<title>Kelmo Office Help</title>
<style>
body { font-family: "DejaVu Sans", sans-serif; font-size: 15px; margin: 16px; color: #202020; background: #ffffff; }
h1 { font-size: 22px; margin: 0 0 10px 0; }
h2 { font-size: 17px; margin: 18px 0 6px 0; }
p { margin: 0 0 8px 0; }
a { color: #1a5fb4; }
</style>
</head>
<body>
<h1>Kelmo Office Help</h1>
<p>Kelmo Office opens, edits and creates documents, spreadsheets and presentations inside your organisation's secure container.</p>
<p>New here? Read <a href="gettingstarted.asp">Getting started</a> first.</p>
<h2>The file browser</h2>
<p>The browser lists the files in your container. Tap a file to open it, tap a folder to look inside. Edit lets you rename, copy, move and delete files. The plus button makes a new document, spreadsheet or presentation.</p>
<h2>The editors</h2>
<p>Documents open in the document editor, workbooks in the sheet editor and presentations in the slide editor. Every change can be undone with Undo and repeated with Redo. Links in a document open the web browser or, for mail addresses, the mail composer.</p>
<h2>Saving and versions</h2>
<p>Save writes your changes back to the file. The app also keeps an automatic copy while you work, so a change survives if the app stops. When versions are kept, the browser shows the earlier versions of a file and can bring one back.</p>
<h2>Your organisation's policies</h2>
<p>Your organisation decides whether you may copy text out of the app, print, insert pictures and save a copy under another name. Where a policy does not allow something, the app says so.</p>
<h2>When something goes wrong</h2>
<p>If the app stops unexpectedly, it offers to send a crash report the next time you start it. You choose whether the file you had open goes with it.</p>
</body>
</html>
