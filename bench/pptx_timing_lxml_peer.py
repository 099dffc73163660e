"""lxml parsing the texts of bench/pptx_timing_bench.cpp (the floor).

Usage: /usr/bin/python3 bench/pptx_timing_lxml_peer.py
"""

import time

from lxml import etree


def slide(effects, shapes):
    s = ('<p:sld xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main" '
         'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"><p:transition '
         'spd="slow"><p:fade/></p:transition><p:timing><p:tnLst><p:par><p:cTn id="1" '
         'dur="indefinite" nodeType="tmRoot"><p:childTnLst><p:seq><p:cTn id="2" '
         'nodeType="mainSeq"><p:childTnLst>')
    for i in range(effects):
        spid = str(2 + i % shapes)
        s += ('<p:par><p:cTn id="' + str(3 + i) + '" fill="hold"><p:stCondLst><p:cond '
              'delay="indefinite"/></p:stCondLst><p:childTnLst><p:par><p:cTn fill="hold"><p:stCondLst><p:cond '
              'delay="0"/></p:stCondLst><p:childTnLst><p:par><p:cTn presetID="10" presetClass="entr" '
              'presetSubtype="0" fill="hold" nodeType="clickEffect"><p:stCondLst><p:cond delay="0"/>'
              '</p:stCondLst><p:childTnLst><p:set><p:cBhvr><p:cTn dur="1" fill="hold"><p:stCondLst><p:cond '
              'delay="0"/></p:stCondLst></p:cTn><p:tgtEl><p:spTgt spid="' + spid
              + '"/></p:tgtEl><p:attrNameLst><p:attrName>style.visibility</p:attrName></p:attrNameLst></p:cBhvr>'
              '<p:to><p:strVal val="visible"/></p:to></p:set><p:animEffect transition="in" filter="fade">'
              '<p:cBhvr><p:cTn dur="500"/><p:tgtEl><p:spTgt spid="' + spid
              + '"/></p:tgtEl></p:cBhvr></p:animEffect></p:childTnLst></p:cTn></p:par></p:childTnLst></p:cTn>'
              '</p:par></p:childTnLst></p:cTn></p:par>')
    s += '</p:childTnLst></p:cTn></p:seq></p:childTnLst></p:cTn></p:par></p:tnLst></p:timing></p:sld>'
    return s.encode()


def best(texts, rounds=5):
    times = []
    for _ in range(rounds):
        start = time.perf_counter()
        for text in texts:
            etree.fromstring(text)
        times.append(time.perf_counter() - start)
    return min(times) * 1000


print("lxml one slide of 5000 effects: %.2f ms" % best([slide(5000, 200)]))
print("lxml 5000 slides of one effect: %.2f ms" % best([slide(1, 200)] * 5000))
