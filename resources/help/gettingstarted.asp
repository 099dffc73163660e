<!DOCTYPE html>
<html>
<head>
<meta charset="utf-8">
<title>Getting started</title>
<style>
body { font-family: "DejaVu Sans", sans-serif; font-size: 15px; margin: 16px; color: #202020; background: #ffffff; }
h1 { font-size: 22px; margin: 0 0 10px 0; }
p { margin: 0 0 8px 0; }
a { color: #1a5fb4; }
</style>
</head>
<body>
<h1>Getting started</h1>
<p>1. Sign in to your secure container. Your files stay inside it.</p>
<p>2. Open Local Files in the browser to see your documents.</p>
<p>3. Tap a document to read or edit it. Save keeps your changes; Close returns to the browser.</p>
<p>4. Files that other apps send you arrive in the Inbox and open at once.</p>
<p>Back to <a href="help.asp">Kelmo Office Help</a>.</p>
</body>
</html>
