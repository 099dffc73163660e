# Prints the words of a help page's body as Python's html.parser reads
# them, one a line: what a reader of the page sees, for the help viewer's
# test to compare with the web view's text.
#   help_page_text.py PAGE
import html.parser
import sys


class Words(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.words, self.hidden = [], 0

    def handle_starttag(self, tag, attrs):
        if tag in ("head", "style", "title", "script"):
            self.hidden += 1

    def handle_endtag(self, tag):
        if tag in ("head", "style", "title", "script"):
            self.hidden -= 1

    def handle_data(self, data):
        if not self.hidden:
            self.words += data.split()


parser = Words()
with open(sys.argv[1], encoding="utf-8") as page:
    parser.feed(page.read())
print("\n".join(parser.words))
