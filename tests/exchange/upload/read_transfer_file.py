# Prints what an XML reader no one here wrote (the standard library's expat) reads from a
# transfer file: one "name|text" line per element without child elements, in file order.
import sys
import xml.etree.ElementTree as ET

out = sys.stdout.buffer
for element in ET.parse(sys.argv[1]).getroot().iter():
    if len(element) == 0:
        out.write((element.tag + '|' + (element.text or '') + '\n').encode('utf-8'))
