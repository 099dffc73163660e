#!/usr/bin/env python3
"""Writes the DrawingML element classes of Engine/OpenXML from the tables
below: one class per element, each with one descriptor table (attribute ->
text field; child local name -> class and field, in the class's order) that
the generic ParseAttribute/ParseSubTag of DrawingMLBase walks.

Run from the repository root:  python3 tools/dev/gen-dml-classes.py
The files it writes are never edited by hand."""

import os
import subprocess
import re
import sys

# A class: (name, base, element local name or None for a base, attributes,
# children, options). attributes: list of attribute names ("r:embed" is in
# the relationships namespace). children: list of (local, class) or
# (local, class, field); a field starting "m_p" is a list. The field of a
# child defaults to m_ + local (+ suffix "_" where the options say so).
CLASSES = []


def C(name, base, local=None, attrs=(), kids=(), **opts):
    CLASSES.append(dict(name=name, base=base, local=local, attrs=list(attrs), kids=list(kids), opts=opts))


CLR = [('hslClr', 'DML_20_1_2_3_hslClr'), ('prstClr', 'DML_20_1_2_3_prstClr'),
       ('schemeClr', 'DML_20_1_2_3_schemeClr'), ('scrgbClr', 'DML_20_1_2_3_scrgbClr'),
       ('srgbClr', 'DML_20_1_2_3_srgbClr'), ('sysClr', 'DML_20_1_2_3_sysClr')]
TRANSFORMS = ['alpha', 'alphaMod', 'alphaOff', 'blue', 'blueMod', 'blueOff', 'comp', 'gamma', 'gray', 'green',
              'greenMod', 'greenOff', 'hue', 'hueMod', 'hueOff', 'inv', 'invGamma', 'lum', 'lumMod', 'lumOff', 'red',
              'redMod', 'redOff', 'sat', 'satMod', 'satOff', 'shade', 'tint']

# ---- Bases that hold a choice or a shared content model.
C('DML_20_1_ClrBase', 'DML_20_1_Base', kids=CLR)
C('DML_20_1_2_3_ColorBase', 'DML_20_1_Base', kids=[(t, 'DML_20_1_2_3_' + t) for t in TRANSFORMS],
  hook='ColorBaseAttribute')
C('DML_20_1_RectBase', 'DML_20_1_Base', attrs=['b', 'l', 'r', 't'])
C('DML_20_1_FillBase', 'DML_20_1_Base')
C('DML_20_1_EffectContainerBase', 'DML_20_1_Base')
C('DML_20_1_LineEndBase', 'DML_20_1_Base')

# ---- Extension list.
C('DML_20_1_2_2_extLst', 'DML_20_1_Base', 'extLst')
C('DML_20_1_2_2_ext', 'DML_20_1_Base', 'ext')

# ---- Shape properties and the line.
C('DML_20_1_2_2_SpPrBase', 'DML_20_1_Base', attrs=['bwMode'], suffix='_',
  kids=[('blipFill', 'DML_20_1_8_blipFill'), ('effectDag', 'DML_20_1_8_effectDag'),
        ('effectLst', 'DML_20_1_8_effectLst'), ('extLst', 'DML_20_1_2_2_extLst'),
        ('gradFill', 'DML_20_1_8_gradFill'), ('grpFill', 'DML_20_1_8_grpFill'), ('noFill', 'DML_20_1_8_noFill'),
        ('pattFill', 'DML_20_1_8_pattFill'), ('scene3d', 'DML_20_1_4_1_scene3d'),
        ('solidFill', 'DML_20_1_8_solidFill')])
C('DML_20_1_2_2_spPr', 'DML_20_1_2_2_SpPrBase', 'spPr',
  kids=[('custGeom', 'DML_20_1_9_custGeom'), ('ln', 'DML_20_1_2_2_ln'), ('prstGeom', 'DML_20_1_9_prstGeom'),
        ('sp3d', 'DML_20_1_5_sp3d'), ('xfrm', 'DML_20_1_7_6_xfrm')])
C('DML_20_1_2_2_grpSpPr', 'DML_20_1_2_2_SpPrBase', 'grpSpPr', kids=[('xfrm', 'DML_20_1_7_5_xfrm')])
C('DML_20_1_2_2_ln', 'DML_20_1_Base', 'ln', attrs=['algn', 'cap', 'cmpd', 'w'],
  kids=[('bevel', 'DML_20_1_8_bevel'), ('custDash', 'DML_20_1_8_custDash'), ('extLst', 'DML_20_1_2_2_extLst'),
        ('gradFill', 'DML_20_1_8_gradFill'), ('headEnd', 'DML_20_1_8_headEnd'), ('miter', 'DML_20_1_8_miter'),
        ('noFill', 'DML_20_1_8_noFill'), ('pattFill', 'DML_20_1_8_pattFill'), ('prstDash', 'DML_20_1_8_prstDash'),
        ('round', 'DML_20_1_8_round'), ('solidFill', 'DML_20_1_8_solidFill'), ('tailEnd', 'DML_20_1_8_tailEnd')])
for shell in ['bldChart', 'bldDgm', 'chart', 'cNvCxnSpPr', 'cNvGraphicFramePr', 'cNvGrpSpPr', 'cNvPicPr', 'cNvPr',
              'cNvSpPr', 'cxnSp', 'cxnSpLocks', 'dgm', 'endCxn', 'graphic', 'graphicData', 'graphicFrame',
              'graphicFrameLocks', 'grpSp', 'grpSpLocks', 'hlinkHover', 'nvCxnSpPr', 'nvGraphicFramePr', 'nvGrpSpPr',
              'nvPicPr', 'nvSpPr', 'pic', 'picLocks', 'snd', 'sp', 'spLocks', 'stCxn', 'style', 'sx', 'sy', 'txBody',
              'txSp', 'useSpRect']:
    C('DML_20_1_2_2_' + shell, 'DML_20_1_Base', shell)

# ---- Colours and transforms.
for local, cls in CLR:
    C(cls, 'DML_20_1_2_3_ColorBase', local,
      attrs=['lastClr'] if local == 'sysClr' else [],
      hook='SrgbValue' if local == 'srgbClr' else None)
for t in TRANSFORMS:
    C('DML_20_1_2_3_' + t, 'DML_20_1_Base', t,
      hook={'red': 'RedValue', 'green': 'GreenValue', 'blue': 'BlueValue'}.get(t))

# ---- 3-D.
C('DML_20_1_4_1_scene3d', 'DML_20_1_Base', 'scene3d',
  kids=[('backdrop', 'DML_20_1_5_backdrop'), ('camera', 'DML_20_1_5_camera'), ('extLst', 'DML_20_1_2_2_extLst'),
        ('lightRig', 'DML_20_1_5_lightRig')])
C('DML_20_1_5_camera', 'DML_20_1_Base', 'camera', attrs=['fov', 'prst', 'zoom'], kids=[('rot', 'DML_20_1_5_rot')])
C('DML_20_1_5_lightRig', 'DML_20_1_Base', 'lightRig', attrs=['dir', 'rig'], kids=[('rot', 'DML_20_1_5_rot')])
C('DML_20_1_5_rot', 'DML_20_1_Base', 'rot', attrs=['lat', 'lon', 'rev'])
C('DML_20_1_5_backdrop', 'DML_20_1_Base', 'backdrop',
  kids=[('anchor', 'DML_20_1_5_anchor'), ('extLst', 'DML_20_1_2_2_extLst'), ('norm', 'DML_20_1_5_norm'),
        ('up', 'DML_20_1_5_up')])
C('DML_20_1_5_anchor', 'DML_20_1_Base', 'anchor', attrs=['x', 'y', 'z'])
C('DML_20_1_5_norm', 'DML_20_1_Base', 'norm', attrs=['dx', 'dy', 'dz'])
C('DML_20_1_5_up', 'DML_20_1_Base', 'up', attrs=['dx', 'dy', 'dz'])
C('DML_20_1_5_sp3d', 'DML_20_1_Base', 'sp3d', attrs=['contourW', 'extrusionH', 'prstMaterial', 'z'],
  kids=[('bevelB', 'DML_20_1_5_bevelB'), ('bevelT', 'DML_20_1_5_bevelT'), ('contourClr', 'DML_20_1_5_contourClr'),
        ('extLst', 'DML_20_1_2_2_extLst'), ('extrusionClr', 'DML_20_1_5_extrusionClr')])
C('DML_20_1_5_BevelBase', 'DML_20_1_Base', attrs=['h', 'prst', 'w'])
C('DML_20_1_5_bevelT', 'DML_20_1_5_BevelBase', 'bevelT')
C('DML_20_1_5_bevelB', 'DML_20_1_5_BevelBase', 'bevelB')
C('DML_20_1_5_extrusionClr', 'DML_20_1_ClrBase', 'extrusionClr')
C('DML_20_1_5_contourClr', 'DML_20_1_ClrBase', 'contourClr')
C('DML_20_1_5_flatTx', 'DML_20_1_Base', 'flatTx', attrs=['z'])

# ---- Transforms and media.
C('DML_20_1_7_XfrmBase', 'DML_20_1_Base', attrs=['flipH', 'flipV', 'rot'],
  kids=[('ext', 'DML_20_1_7_ext'), ('off', 'DML_20_1_7_off')])
C('DML_20_1_7_5_xfrm', 'DML_20_1_7_XfrmBase', 'xfrm',
  kids=[('chExt', 'DML_20_1_7_chExt'), ('chOff', 'DML_20_1_7_chOff')])
C('DML_20_1_7_6_xfrm', 'DML_20_1_7_XfrmBase', 'xfrm')
C('DML_20_1_7_off', 'DML_20_1_Base', 'off', attrs=['x', 'y'])
C('DML_20_1_7_ext', 'DML_20_1_Base', 'ext', attrs=['cx', 'cy'])
C('DML_20_1_7_chOff', 'DML_20_1_Base', 'chOff', attrs=['x', 'y'])
C('DML_20_1_7_chExt', 'DML_20_1_Base', 'chExt', attrs=['cx', 'cy'])
for media in ['audioCd', 'audioFile', 'quickTimeFile', 'videoFile', 'wavAudioFile', 'st', 'end']:
    C('DML_20_1_3_' + media, 'DML_20_1_Base', media)

# ---- Fills and pictures.
C('DML_20_1_8_noFill', 'DML_20_1_Base', 'noFill')
C('DML_20_1_8_solidFill', 'DML_20_1_ClrBase', 'solidFill')
C('DML_20_1_8_gradFill', 'DML_20_1_Base', 'gradFill', attrs=['flip', 'rotWithShape'],
  kids=[('gsLst', 'DML_20_1_8_gsLst'), ('lin', 'DML_20_1_8_lin'), ('path', 'DML_20_1_8_path'),
        ('tileRect', 'DML_20_1_8_tileRect')])
C('DML_20_1_8_gsLst', 'DML_20_1_Base', 'gsLst', kids=[('gs', 'DML_20_1_8_gs', 'm_pGss')])
C('DML_20_1_8_gs', 'DML_20_1_ClrBase', 'gs', attrs=['pos'])
C('DML_20_1_8_lin', 'DML_20_1_Base', 'lin', attrs=['ang', 'scaled'])
C('DML_20_1_8_path', 'DML_20_1_Base', 'path', attrs=['path'], kids=[('fillToRect', 'DML_20_1_8_fillToRect')])
C('DML_20_1_8_fillToRect', 'DML_20_1_RectBase', 'fillToRect')
C('DML_20_1_8_tileRect', 'DML_20_1_RectBase', 'tileRect')
C('DML_20_1_8_blipFill', 'DML_20_1_Base', 'blipFill', attrs=['dpi', 'rotWithShape'],
  kids=[('blip', 'DML_20_1_8_blip'), ('srcRect', 'DML_20_1_8_srcRect'), ('stretch', 'DML_20_1_8_stretch'),
        ('tile', 'DML_20_1_8_tile')])
C('DML_20_1_8_srcRect', 'DML_20_1_RectBase', 'srcRect')
C('DML_20_1_8_stretch', 'DML_20_1_Base', 'stretch', kids=[('fillRect', 'DML_20_1_8_fillRect')])
C('DML_20_1_8_fillRect', 'DML_20_1_RectBase', 'fillRect')
C('DML_20_1_8_tile', 'DML_20_1_Base', 'tile', attrs=['algn', 'flip', 'sx', 'sy', 'tx', 'ty'])
C('DML_20_1_8_pattFill', 'DML_20_1_Base', 'pattFill', attrs=['prst'],
  kids=[('bgClr', 'DML_20_1_8_bgClr'), ('fgClr', 'DML_20_1_8_fgClr')])
C('DML_20_1_8_fgClr', 'DML_20_1_ClrBase', 'fgClr')
C('DML_20_1_8_bgClr', 'DML_20_1_ClrBase', 'bgClr')
C('DML_20_1_8_grpFill', 'DML_20_1_Base', 'grpFill')
C('DML_20_1_8_fill', 'DML_20_1_FillBase', 'fill')
C('DML_20_1_8_blip', 'DML_20_1_Base', 'blip', attrs=['cstate', 'r:embed', 'r:link'], hook='BlipAttribute',
  kids=[('alphaBiLevel', 'DML_20_1_8_alphaBiLevel'), ('alphaCeiling', 'DML_20_1_8_alphaCeiling'),
        ('alphaFloor', 'DML_20_1_8_alphaFloor'), ('alphaInv', 'DML_20_1_8_alphaInv'),
        ('alphaMod', 'DML_20_1_8_alphaMod'), ('alphaModFix', 'DML_20_1_8_alphaModFix'),
        ('alphaRepl', 'DML_20_1_8_alphaRepl'), ('biLevel', 'DML_20_1_8_biLevel'), ('blur', 'DML_20_1_8_blur'),
        ('clrChange', 'DML_20_1_8_clrChange'), ('clrRepl', 'DML_20_1_8_clrRepl'),
        ('duotone', 'DML_20_1_8_duotone'), ('extLst', 'DML_20_1_2_2_extLst'),
        ('fillOverlay', 'DML_20_1_8_fillOverlay'), ('grayscl', 'DML_20_1_8_grayscl'), ('hsl', 'DML_20_1_8_hsl'),
        ('lum', 'DML_20_1_8_lum'), ('tint', 'DML_20_1_8_tint')])
C('DML_20_1_8_alphaBiLevel', 'DML_20_1_Base', 'alphaBiLevel', attrs=['thresh'])
C('DML_20_1_8_alphaCeiling', 'DML_20_1_Base', 'alphaCeiling')
C('DML_20_1_8_alphaFloor', 'DML_20_1_Base', 'alphaFloor')
C('DML_20_1_8_alphaInv', 'DML_20_1_ClrBase', 'alphaInv')
C('DML_20_1_8_alphaMod', 'DML_20_1_Base', 'alphaMod', kids=[('cont', 'DML_20_1_8_cont')])
C('DML_20_1_8_alphaModFix', 'DML_20_1_Base', 'alphaModFix', attrs=['amt'])
C('DML_20_1_8_alphaRepl', 'DML_20_1_Base', 'alphaRepl', attrs=['a'])
C('DML_20_1_8_biLevel', 'DML_20_1_Base', 'biLevel', attrs=['thresh'])
C('DML_20_1_8_blur', 'DML_20_1_Base', 'blur', attrs=['grow', 'rad'])
C('DML_20_1_8_clrChange', 'DML_20_1_Base', 'clrChange', attrs=['useA'],
  kids=[('clrFrom', 'DML_20_1_8_clrFrom'), ('clrTo', 'DML_20_1_8_clrTo')])
C('DML_20_1_8_clrFrom', 'DML_20_1_ClrBase', 'clrFrom')
C('DML_20_1_8_clrTo', 'DML_20_1_ClrBase', 'clrTo')
C('DML_20_1_8_clrRepl', 'DML_20_1_ClrBase', 'clrRepl')
C('DML_20_1_8_duotone', 'DML_20_1_ClrBase', 'duotone')
C('DML_20_1_8_fillOverlay', 'DML_20_1_FillBase', 'fillOverlay', attrs=['blend'])
C('DML_20_1_8_grayscl', 'DML_20_1_Base', 'grayscl')
C('DML_20_1_8_hsl', 'DML_20_1_Base', 'hsl', attrs=['hue', 'lum', 'sat'])
C('DML_20_1_8_lum', 'DML_20_1_Base', 'lum', attrs=['bright', 'contrast'])
C('DML_20_1_8_tint', 'DML_20_1_Base', 'tint', attrs=['amt', 'hue'])
C('DML_20_1_8_cont', 'DML_20_1_EffectContainerBase', 'cont')

# ---- Effects.
C('DML_20_1_8_effectLst', 'DML_20_1_Base', 'effectLst',
  kids=[('blur', 'DML_20_1_8_blur'), ('fillOverlay', 'DML_20_1_8_fillOverlay'), ('glow', 'DML_20_1_8_glow'),
        ('innerShdw', 'DML_20_1_8_innerShdw'), ('outerShdw', 'DML_20_1_8_outerShdw'),
        ('prstShdw', 'DML_20_1_8_prstShdw'), ('reflection', 'DML_20_1_8_reflection'),
        ('softEdge', 'DML_20_1_8_softEdge')])
C('DML_20_1_8_effectDag', 'DML_20_1_EffectContainerBase', 'effectDag', writer='EffectDagWriter')
C('DML_20_1_8_glow', 'DML_20_1_ClrBase', 'glow', attrs=['rad'])
C('DML_20_1_8_innerShdw', 'DML_20_1_ClrBase', 'innerShdw', attrs=['blurRad', 'dir', 'dist'])
C('DML_20_1_8_outerShdw', 'DML_20_1_ClrBase', 'outerShdw',
  attrs=['algn', 'blurRad', 'dir', 'dist', 'kx', 'ky', 'rotWithShape', 'sx', 'sy'])
C('DML_20_1_8_prstShdw', 'DML_20_1_ClrBase', 'prstShdw', attrs=['dir', 'dist', 'prst'])
C('DML_20_1_8_reflection', 'DML_20_1_Base', 'reflection',
  attrs=['algn', 'blurRad', 'dir', 'dist', 'endA', 'endPos', 'fadeDir', 'kx', 'ky', 'rotWithShape', 'stA', 'stPos',
         'sx', 'sy'])
C('DML_20_1_8_softEdge', 'DML_20_1_Base', 'softEdge', attrs=['rad'])
C('DML_20_1_8_alphaOutset', 'DML_20_1_Base', 'alphaOutset', attrs=['rad'])
C('DML_20_1_8_blend', 'DML_20_1_Base', 'blend', attrs=['blend'], kids=[('cont', 'DML_20_1_8_cont')])
C('DML_20_1_8_effect', 'DML_20_1_Base', 'effect', attrs=['ref'], tagName='a:effect', writer='GenericWriter')
C('DML_20_1_8_relOff', 'DML_20_1_Base', 'relOff', attrs=['tx', 'ty'])
C('DML_20_1_8_xfrm', 'DML_20_1_Base', 'xfrm', attrs=['kx', 'ky', 'sx', 'sy', 'tx', 'ty'])

# ---- Line ends, dashes and joins.
C('DML_20_1_8_prstDash', 'DML_20_1_Base', 'prstDash')
C('DML_20_1_8_custDash', 'DML_20_1_Base', 'custDash', kids=[('ds', 'DML_20_1_8_ds')])
C('DML_20_1_8_ds', 'DML_20_1_Base', 'ds', attrs=['d', 'sp'])
C('DML_20_1_8_miter', 'DML_20_1_Base', 'miter', attrs=['lim'])
C('DML_20_1_8_round', 'DML_20_1_Base', 'round')
C('DML_20_1_8_bevel', 'DML_20_1_Base', 'bevel')
C('DML_20_1_8_headEnd', 'DML_20_1_LineEndBase', 'headEnd')
C('DML_20_1_8_tailEnd', 'DML_20_1_LineEndBase', 'tailEnd')

# ---- Geometry: places in the tree only; everything stays in the tag.
for geometry in ['prstGeom', 'custGeom', 'avLst', 'gdLst', 'gd', 'ahLst', 'ahXY', 'ahPolar', 'pos', 'cxnLst', 'cxn',
                 'rect', 'pathLst', 'path', 'moveTo', 'lnTo', 'arcTo', 'quadBezTo', 'cubicBezTo', 'close', 'pt',
                 'prstTxWarp']:
    C('DML_20_1_9_' + geometry, 'DML_20_1_Base', geometry)

# ---- Text fonts (the least the theme's font scheme needs of the text classes).
for font in ['latin', 'ea', 'cs']:
    C('DML_21_1_2_3_' + font, 'DML_20_1_Base', font, attrs=['charset', 'panose', 'pitchFamily', 'typeface'])

# ---- Theme: colour, font and format schemes, object defaults.
FILLS = [('blipFill', 'DML_20_1_8_blipFill'), ('gradFill', 'DML_20_1_8_gradFill'), ('grpFill', 'DML_20_1_8_grpFill'),
         ('noFill', 'DML_20_1_8_noFill'), ('pattFill', 'DML_20_1_8_pattFill'), ('solidFill', 'DML_20_1_8_solidFill')]
SLOTS = ['accent1', 'accent2', 'accent3', 'accent4', 'accent5', 'accent6', 'dk1', 'dk2', 'folHlink', 'hlink', 'lt1',
         'lt2']
C('DML_20_1_4_1_Base', 'DML_20_1_Base', kids=CLR)
for slot in SLOTS:
    C('DML_20_1_4_1_' + slot, 'DML_20_1_4_1_Base', slot)
C('DML_20_1_6_clrScheme', 'DML_20_1_Base', 'clrScheme', attrs=['name'],
  kids=[(slot, 'DML_20_1_4_1_' + slot) for slot in SLOTS[:8]] + [('extLst', 'DML_20_1_2_2_extLst')]
  + [(slot, 'DML_20_1_4_1_' + slot) for slot in SLOTS[8:]])
C('DML_20_1_4_1_font', 'DML_20_1_Base', 'font', attrs=['script', 'typeface'])
C('DML_20_1_4_1_FontBase', 'DML_20_1_Base',
  kids=[('cs', 'DML_21_1_2_3_cs'), ('ea', 'DML_21_1_2_3_ea'), ('extLst', 'DML_20_1_2_2_extLst'),
        ('font', 'DML_20_1_4_1_font', 'm_pFonts'), ('latin', 'DML_21_1_2_3_latin')])
C('DML_20_1_4_1_majorFont', 'DML_20_1_4_1_FontBase', 'majorFont')
C('DML_20_1_4_1_minorFont', 'DML_20_1_4_1_FontBase', 'minorFont')
C('DML_20_1_4_1_fontScheme', 'DML_20_1_Base', 'fontScheme', attrs=['name'],
  kids=[('extLst', 'DML_20_1_2_2_extLst'), ('majorFont', 'DML_20_1_4_1_majorFont'),
        ('minorFont', 'DML_20_1_4_1_minorFont')])
C('DML_20_1_4_FillStyleLstBase', 'DML_20_1_Base', kids=[(f, c, 'm_pFillStyles') for f, c in FILLS],
  lists={'m_pFillStyles': 'DML_20_1_Base'})
C('DML_20_1_4_1_fillStyleLst', 'DML_20_1_4_FillStyleLstBase', 'fillStyleLst')
C('DML_20_1_4_1_bgFillStyleLst', 'DML_20_1_4_FillStyleLstBase', 'bgFillStyleLst')
C('DML_20_1_4_1_lnStyleLst', 'DML_20_1_Base', 'lnStyleLst', kids=[('ln', 'DML_20_1_2_2_ln', 'm_pLns')])
C('DML_20_1_4_1_effectStyle', 'DML_20_1_Base', 'effectStyle',
  kids=[('effectDag', 'DML_20_1_8_effectDag'), ('effectLst', 'DML_20_1_8_effectLst'),
        ('scene3d', 'DML_20_1_4_1_scene3d'), ('sp3d', 'DML_20_1_5_sp3d')])
C('DML_20_1_4_1_effectStyleLst', 'DML_20_1_Base', 'effectStyleLst',
  kids=[('effectStyle', 'DML_20_1_4_1_effectStyle', 'm_pEffectStyles')])
C('DML_20_1_4_1_fmtScheme', 'DML_20_1_Base', 'fmtScheme', attrs=['name'],
  kids=[('bgFillStyleLst', 'DML_20_1_4_1_bgFillStyleLst'), ('effectStyleLst', 'DML_20_1_4_1_effectStyleLst'),
        ('fillStyleLst', 'DML_20_1_4_1_fillStyleLst'), ('lnStyleLst', 'DML_20_1_4_1_lnStyleLst')])
# The defaults' text body and list style wait for the text classes: they
# stay unrecognised.
C('DML_20_1_4_1_DefBase', 'DML_20_1_Base',
  kids=[('extLst', 'DML_20_1_2_2_extLst'), ('spPr', 'DML_20_1_2_2_spPr'), ('style', 'DML_20_1_2_2_style')])
for default in ['spDef', 'lnDef', 'txDef']:
    C('DML_20_1_4_1_' + default, 'DML_20_1_4_1_DefBase', default)
C('DML_20_1_6_objectDefaults', 'DML_20_1_Base', 'objectDefaults',
  kids=[('extLst', 'DML_20_1_2_2_extLst'), ('lnDef', 'DML_20_1_4_1_lnDef'), ('spDef', 'DML_20_1_4_1_spDef'),
        ('txDef', 'DML_20_1_4_1_txDef')])
C('DML_20_1_6_extraClrScheme', 'DML_20_1_Base', 'extraClrScheme')
C('DML_20_1_6_extraClrSchemeLst', 'DML_20_1_Base', 'extraClrSchemeLst',
  kids=[('extraClrScheme', 'DML_20_1_6_extraClrScheme', 'm_pExtraClrSchemes')])
C('DML_20_1_6_custClrLst', 'DML_20_1_Base', 'custClrLst')
C('DML_20_1_4_1_custClr', 'DML_20_1_4_1_Base', 'custClr')
for nothing in ['clrMap', 'overrideClrMapping', 'masterClrMapping', 'themeOverride', 'themeManager']:
    C('DML_20_1_6_' + nothing, 'DML_20_1_Base', nothing)
C('DML_20_1_6_themeElements', 'DML_20_1_Base', 'themeElements',
  kids=[('clrScheme', 'DML_20_1_6_clrScheme'), ('extLst', 'DML_20_1_2_2_extLst'),
        ('fmtScheme', 'DML_20_1_4_1_fmtScheme'), ('fontScheme', 'DML_20_1_4_1_fontScheme')])
C('DML_20_1_6_theme', 'DML_20_1_Base', 'theme', attrs=['name'], root='ParseTheme', share=True,
  kids=[('custClrLst', 'DML_20_1_6_custClrLst'), ('extLst', 'DML_20_1_2_2_extLst'),
        ('extraClrSchemeLst', 'DML_20_1_6_extraClrSchemeLst'), ('objectDefaults', 'DML_20_1_6_objectDefaults'),
        ('themeElements', 'DML_20_1_6_themeElements')])

# ---- Table styles: the table-styles part, its styles, part styles, cell
# styles and borders, and the style-matrix references.
BANDS = ['band1H', 'band1V', 'band2H', 'band2V', 'firstCol', 'firstRow', 'lastCol', 'lastRow', 'neCell', 'nwCell',
         'seCell', 'swCell', 'wholeTbl']
SIDES = ['bottom', 'insideH', 'insideV', 'left', 'right', 'tl2br', 'top', 'tr2bl']
C('DML_20_1_4_2_tblStyleLst', 'DML_20_1_Base', 'tblStyleLst', attrs=['def'], root='ParseTblStyleLst',
  declares=['// The first style whose "styleId" matches (null and empty alike), or',
            '// null; "def" is not a fallback. Borrowed from the list.',
            'DML_20_1_4_2_tblStyle* FindTblStyle(const String* styleId) const;'],
  kids=[('tblStyle', 'DML_20_1_4_2_tblStyle', 'm_pTblStyles')])
C('DML_20_1_4_2_tblStyle', 'DML_20_1_Base', 'tblStyle', attrs=['styleId', 'styleName'],
  kids=[(b, 'DML_20_1_4_2_' + b) for b in BANDS[:4]] + [('extLst', 'DML_20_1_2_2_extLst')]
  + [(b, 'DML_20_1_4_2_' + b) for b in BANDS[4:12]] + [('tblBg', 'DML_20_1_4_2_tblBg')]
  + [(b, 'DML_20_1_4_2_' + b) for b in BANDS[12:]])
C('DML_20_1_4_2_tblBg', 'DML_20_1_Base', 'tblBg',
  kids=[('effectRef', 'DML_20_1_4_2_effectRef'), ('fillRef', 'DML_20_1_4_2_fillRef')])
C('DML_20_1_4_2_bandBase', 'DML_20_1_Base',
  kids=[('tcStyle', 'DML_20_1_4_2_tcStyle'), ('tcTxStyle', 'DML_20_1_4_2_tcTxStyle')])
for band in BANDS:
    C('DML_20_1_4_2_' + band, 'DML_20_1_4_2_bandBase', band)
C('DML_20_1_4_2_tcStyle', 'DML_20_1_Base', 'tcStyle',
  kids=[('cell3D', 'DML_21_1_3_cell3D'), ('fill', 'DML_20_1_4_2_fill'), ('fillRef', 'DML_20_1_4_2_fillRef'),
        ('tcBdr', 'DML_20_1_4_2_tcBdr')], outOfLine=True)
C('DML_20_1_4_2_fill', 'DML_20_1_4_FillStyleLstBase', 'fill')
C('DML_20_1_4_2_tcBdr', 'DML_20_1_Base', 'tcBdr',
  kids=[('bottom', 'DML_20_1_4_2_bottom'), ('extLst', 'DML_20_1_2_2_extLst')]
  + [(side, 'DML_20_1_4_2_' + side) for side in SIDES[1:]])
C('DML_20_1_4_2_insideBase', 'DML_20_1_Base', kids=[('ln', 'DML_20_1_2_2_ln'), ('lnRef', 'DML_20_1_4_2_lnRef')])
for side in SIDES:
    C('DML_20_1_4_2_' + side, 'DML_20_1_4_2_insideBase', side)
C('DML_20_1_4_2_tcTxStyle', 'DML_20_1_ClrBase', 'tcTxStyle', attrs=['b', 'i'],
  kids=[('extLst', 'DML_20_1_2_2_extLst'), ('font', 'DML_20_1_4_2_font'), ('fontRef', 'DML_20_1_4_1_fontRef')])
C('DML_20_1_4_2_fillRef', 'DML_20_1_ClrBase', 'fillRef', attrs=['idx'])
C('DML_20_1_4_2_lnRef', 'DML_20_1_ClrBase', 'lnRef')
C('DML_20_1_4_2_effectRef', 'DML_20_1_ClrBase', 'effectRef')
C('DML_20_1_4_1_fontRef', 'DML_20_1_4_1_Base', 'fontRef')
for nothing in ['font', 'bevel', 'effect']:
    C('DML_20_1_4_2_' + nothing, 'DML_20_1_Base', nothing)

# ---- Text (21.1.2), list styles (21.1.2.4) and tables (21.1.3): their own
# chapter, over the eight 21.1 bases.
TEXT = []


def T(name, base, local=None, attrs=(), kids=(), **opts):
    TEXT.append(dict(name=name, base=base, local=local, attrs=list(attrs), kids=list(kids), opts=opts))


FONT = ['charset', 'panose', 'pitchFamily', 'typeface']
T('DML_21_1_Base', 'DrawingMLBase', kids=[('extLst', 'DML_20_1_2_2_extLst')], suffix='_')
for base in ['PPrBase', 'RPrBase', 'SpcBase', 'HLinkBase', '2_ClrBase']:
    T('DML_21_1_' + base, 'DML_21_1_Base')
T('DML_21_1_FontBase', 'DML_21_1_Base', attrs=FONT)
T('DML_21_1_3_LnBase', 'DML_21_1_Base', attrs=['algn', 'cap', 'cmpd', 'w'],
  kids=[('solidFill', 'DML_20_1_8_solidFill'), ('prstDash', 'DML_20_1_8_prstDash'), ('noFill', 'DML_20_1_8_noFill')])
# Text bodies, paragraphs and runs.
T('DML_21_1_2_1_bodyPr', 'DML_21_1_Base', 'bodyPr', own='BodyPrParse',
  extra=[('int32_t', 'm_iRot', '0', 'rotation in 60,000ths of a degree, from "rot"'),
         ('bool', 'm_bVert', 'false', 'vertical text: "vert" present and not "horz"')])
for autofit in ['noAutofit', 'normAutofit', 'spAutoFit']:
    T('DML_21_1_2_1_' + autofit, 'DML_21_1_Base', autofit)
T('DML_21_1_2_2_p', 'DML_21_1_Base', 'p', kids=[('pPr', 'DML_21_1_2_2_pPr'), ('r', 'DML_21_1_2_3_r', 'm_pRs')],
  singles=['m_pPr'])
T('DML_21_1_2_2_pPr', 'DML_21_1_PPrBase', 'pPr', kids=[('defRPr', 'DML_21_1_2_3_defRPr', 'm_pDefRPr')],
  singles=['m_pDefRPr'])
T('DML_21_1_2_2_defPPr', 'DML_21_1_PPrBase', 'defPPr')
T('DML_21_1_2_2_endParaRPr', 'DML_21_1_RPrBase', 'endParaRPr')
for plain in ['br', 'fld', 'spcPct', 'spcPts', 'rtl', 'tab', 'tabLst']:
    T('DML_21_1_2_2_' + plain, 'DML_21_1_Base', plain)
for spacing in ['lnSpc', 'spcBef', 'spcAft']:
    T('DML_21_1_2_2_' + spacing, 'DML_21_1_SpcBase', spacing)
T('DML_21_1_2_3_r', 'DML_21_1_Base', 'r', kids=[('t', 'DML_21_1_2_3_t')])
T('DML_21_1_2_3_t', 'DML_21_1_Base', 't', own='TextParse')
T('DML_21_1_2_3_rPr', 'DML_21_1_RPrBase', 'rPr')
# Attributes are converted by its own parse; the walk keeps only the fill
# and the Latin face and drops the rest.
T('DML_21_1_2_3_defRPr', 'DML_21_1_RPrBase', 'defRPr', own='DefRPrParse', direct=True,
  extra=[('int32_t', 'm_iSz', '1200', 'size in hundredths of a point, from "sz"; 0 when absent'),
         ('bool', 'm_bB', 'false', 'bold, from "b"'), ('bool', 'm_bI', 'false', 'italic, from "i"')],
  kids=[('solidFill', 'DML_20_1_8_solidFill', 'm_pSolidFill'), ('latin', 'DML_21_1_2_3_latin', 'm_pLatin')],
  singles=['m_pSolidFill', 'm_pLatin'])
T('DML_21_1_2_3_sym', 'DML_21_1_FontBase', 'sym')
T('DML_21_1_2_3_highlight', 'DML_21_1_2_ClrBase', 'highlight')
T('DML_21_1_2_3_hlinkClick', 'DML_21_1_HLinkBase', 'hlinkClick')
T('DML_21_1_2_3_hlinkMouseOver', 'DML_21_1_HLinkBase', 'hlinkMouseOver')
for plain in ['uFill', 'uFillTx', 'uLnTx']:
    T('DML_21_1_2_3_' + plain, 'DML_21_1_Base', plain)
T('DML_21_1_2_3_uLn', 'DML_21_1_3_LnBase', 'uLn')
# List styles and bullets.
T('DML_21_1_2_4_lstStyle', 'DML_21_1_Base', 'lstStyle')
for level in range(1, 10):
    T('DML_21_1_2_4_lvl%dpPr' % level, 'DML_21_1_PPrBase', 'lvl%dpPr' % level)
for bullet in ['buAutoNum', 'buBlip', 'buChar', 'buClrTx', 'buFontTx', 'buNone', 'buSzPct', 'buSzPts', 'buSzTx']:
    T('DML_21_1_2_4_' + bullet, 'DML_21_1_Base', bullet)
T('DML_21_1_2_4_buClr', 'DML_21_1_2_ClrBase', 'buClr')
T('DML_21_1_2_4_buFont', 'DML_21_1_FontBase', 'buFont')
# Tables.
TABLE_FILLS = [('blipFill', 'DML_20_1_8_blipFill'), ('gradFill', 'DML_20_1_8_gradFill'),
               ('grpFill', 'DML_20_1_8_grpFill'), ('noFill', 'DML_20_1_8_noFill'),
               ('pattFill', 'DML_20_1_8_pattFill'), ('solidFill', 'DML_20_1_8_solidFill')]
T('DML_21_1_3_tbl', 'DML_21_1_Base', 'tbl',
  kids=[('tblGrid', 'DML_21_1_3_tblGrid'), ('tblPr', 'DML_21_1_3_tblPr'), ('tr', 'DML_21_1_3_tr', 'm_pTrs')])
T('DML_21_1_3_tblPr', 'DML_21_1_Base', 'tblPr', getters=True,
  attrs=['bandCol', 'bandRow', 'firstCol', 'firstRow', 'lastCol', 'lastRow', 'rtl'],
  kids=TABLE_FILLS[:1] + [('effectDag', 'DML_20_1_8_effectDag'), ('effectLst', 'DML_20_1_8_effectLst')]
  + TABLE_FILLS[1:] + [('tableStyle', 'DML_21_1_3_tableStyle'), ('tableStyleId', 'DML_21_1_3_tableStyleId')])
T('DML_21_1_3_tableStyle', 'DML_21_1_Base', 'tableStyle')
T('DML_21_1_3_tableStyleId', 'DML_21_1_Base', 'tableStyleId', own='TextParse')
T('DML_21_1_3_tblGrid', 'DML_21_1_Base', 'tblGrid', kids=[('gridCol', 'DML_21_1_3_gridCol', 'm_pGridCols')])
T('DML_21_1_3_gridCol', 'DML_21_1_Base', 'gridCol', attrs=['w'])
T('DML_21_1_3_tr', 'DML_21_1_Base', 'tr', attrs=['h'], kids=[('tc', 'DML_21_1_3_tc', 'm_pTcs')])
T('DML_21_1_3_tc', 'DML_21_1_Base', 'tc', attrs=['gridSpan', 'hMerge', 'id', 'rowSpan', 'vMerge'],
  kids=[('tcPr', 'DML_21_1_3_tcPr'), ('txBody', 'DML_20_1_2_2_txBody')])
T('DML_21_1_3_tcPr', 'DML_21_1_Base', 'tcPr',
  attrs=['anchor', 'anchorCtr', 'horzOverflow', 'marB', 'marL', 'marR', 'marT', 'vert'],
  kids=TABLE_FILLS[:1] + [('cell3D', 'DML_21_1_3_cell3D')] + TABLE_FILLS[1:3] + [('headers', 'DML_21_1_3_headers')]
  + [(side, 'DML_21_1_3_' + side) for side in ['lnB', 'lnBlToTr', 'lnL', 'lnR', 'lnT', 'lnTlToBr']] + TABLE_FILLS[3:])
for plain in ['cell3D', 'headers', 'header']:
    T('DML_21_1_3_' + plain, 'DML_21_1_Base', plain)
for side in ['lnL', 'lnR', 'lnT', 'lnB', 'lnTlToBr', 'lnBlToTr']:
    T('DML_21_1_3_' + side, 'DML_21_1_3_LnBase', side)

# ---- Diagrams: the data model, layout, style and colours definitions.
# Children named "dgm:" are in the diagram vocabulary, the others in
# DrawingML main; the class OpenXMLBase marks a plain element.
DGM = []


def D(name, base, local=None, attrs=(), kids=(), **opts):
    DGM.append(dict(name=name, base=base, local=local, attrs=list(attrs), kids=list(kids), opts=opts))


P = 'OpenXMLBase'
VARS = ['animLvl', 'animOne', 'bulletEnabled', 'chMax', 'chPref', 'dir', 'hierBranch', 'orgChart']
D('DML_21_4_extLst', 'DiagramMLBase', 'extLst', kids=[('a:ext', P, 'm_pExts')], direct=True)
D('DML_21_4_cat', 'DiagramMLBase', 'cat', attrs=['pri', 'type'])
D('DML_21_4_catLst', 'DiagramMLBase', 'catLst', kids=[('dgm:cat', 'DML_21_4_cat', 'm_pCats')])
D('DML_21_4_desc', 'DiagramMLBase', 'desc', attrs=['lang', 'val'])
D('DML_21_4_title', 'DiagramMLBase', 'title', attrs=['lang', 'val'])
D('DML_21_4_style', 'DiagramMLBase', 'style',
  kids=[('a:effectRef', P), ('a:fillRef', P), ('a:fontRef', P), ('a:lnRef', P)])
D('DML_21_4_6_Base', 'DiagramMLBase', attrs=['val'])
for var in VARS:
    D('DML_21_4_' + var, 'DML_21_4_6_Base', var)
D('DML_21_4_resizeHandles', 'DiagramMLBase', 'resizeHandles', attrs=['val'], direct=True)
LAYOUT_VARS = [('dgm:' + var, 'DML_21_4_' + var) for var in VARS] + [('dgm:resizeHandles', 'DML_21_4_resizeHandles')]
D('DML_21_4_presLayoutVars', 'DiagramMLBase', 'presLayoutVars', kids=LAYOUT_VARS, direct=True)
D('DML_21_4_spPr', 'DiagramMLBase', 'spPr', attrs=['bwMode'], direct=True,
  kids=[('a:blipFill', 'DML_20_1_8_blipFill'), ('a:custGeom', 'DML_20_1_9_custGeom'),
        ('a:effectDag', 'DML_20_1_8_effectDag'), ('a:effectLst', 'DML_20_1_8_effectLst'),
        ('a:extLst', 'DML_20_1_2_2_extLst'), ('a:gradFill', 'DML_20_1_8_gradFill'),
        ('a:grpFill', 'DML_20_1_8_grpFill'), ('a:ln', 'DML_20_1_2_2_ln'), ('a:noFill', 'DML_20_1_8_noFill'),
        ('a:pattFill', 'DML_20_1_8_pattFill'), ('a:prstGeom', 'DML_20_1_9_prstGeom'),
        ('a:scene3d', 'DML_20_1_4_1_scene3d'), ('a:solidFill', 'DML_20_1_8_solidFill'),
        ('a:sp3d', 'DML_20_1_5_sp3d'), ('a:xfrm', 'DML_20_1_7_6_xfrm')])
# A point's text body stays in its tags until the text classes read it.
D('DML_21_4_t', 'DiagramMLBase', 't', kids=[('a:bodyPr', P), ('a:lstStyle', P), ('a:p', P, 'm_pPs')], direct=True)
D('DML_21_4_prSet', 'DiagramMLBase', 'prSet', direct=True,
  attrs=['coherent3DOff', 'csCatId', 'csTypeId', 'custAng', 'custFlipHor', 'custFlipVert', 'custLinFactNeighborX',
         'custLinFactNeighborY', 'custLinFactX', 'custLinFactY', 'custRadScaleInc', 'custRadScaleRad', 'custScaleX',
         'custScaleY', 'custSzX', 'custSzY', 'custT', 'loCatId', 'loTypeId', 'phldr', 'phldrT', 'presAssocID',
         'presName', 'presStyleCnt', 'presStyleIdx', 'presStyleLbl', 'qsCatId', 'qsTypeId'],
  kids=[('dgm:presLayoutVars', 'DML_21_4_presLayoutVars'), ('dgm:style', 'DML_21_4_style')])
D('DML_21_4_pt', 'DiagramMLBase', 'pt', attrs=['cxnId', 'modelId', 'type'], direct=True,
  kids=[('dgm:extLst', 'DML_21_4_extLst'), ('dgm:prSet', 'DML_21_4_prSet'), ('dgm:spPr', 'DML_21_4_spPr'),
        ('dgm:t', 'DML_21_4_t')])
D('DML_21_4_ptLst', 'DiagramMLBase', 'ptLst', kids=[('dgm:pt', 'DML_21_4_pt', 'm_pPts')])
D('DML_21_4_cxn', 'DiagramMLBase', 'cxn', direct=True,
  attrs=['destId', 'destOrd', 'modelId', 'parTransId', 'presId', 'sibTransId', 'srcId', 'srcOrd', 'type'],
  kids=[('dgm:extLst', 'DML_21_4_extLst')])
D('DML_21_4_cxnLst', 'DiagramMLBase', 'cxnLst', kids=[('dgm:cxn', 'DML_21_4_cxn', 'm_pCxns')], direct=True)
D('DML_21_4_bg', 'DiagramMLBase', 'bg', direct=True,
  kids=[('a:blipFill', P), ('a:effectDag', P), ('a:effectLst', P), ('a:gradFill', P), ('a:grpFill', P),
        ('a:noFill', P), ('a:pattFill', P), ('a:solidFill', 'DML_20_1_8_solidFill')])
D('DML_21_4_whole', 'DiagramMLBase', 'whole', kids=[('a:effectDag', P), ('a:effectLst', P), ('dgm:ln', P)],
  direct=True)
D('DML_21_4_dataModel', 'DiagramMLBase', 'dataModel', root='ParseDataModelDocument', direct=True,
  kids=[('dgm:bg', 'DML_21_4_bg'), ('dgm:cxnLst', 'DML_21_4_cxnLst'), ('dgm:extLst', 'DML_21_4_extLst'),
        ('dgm:ptLst', 'DML_21_4_ptLst'), ('dgm:whole', 'DML_21_4_whole')])

# Layout definition.
for sample in ['clrData', 'sampData', 'styleData']:
    D('DML_21_4_' + sample, 'DiagramMLBase', sample, attrs=['useDef'],
      kids=[('dgm:dataModel', 'DML_21_4_dataModel')])
STATEMENTS = [('dgm:alg', 'DML_21_4_alg'), ('dgm:choose', 'DML_21_4_choose'),
              ('dgm:constrLst', 'DML_21_4_constrLst'), ('dgm:extLst', 'DML_21_4_extLst'),
              ('dgm:forEach', 'DML_21_4_forEach'), ('dgm:layoutNode', 'DML_21_4_layoutNode'),
              ('dgm:presOf', 'DML_21_4_presOf'), ('dgm:ruleLst', 'DML_21_4_ruleLst'), ('dgm:shape', 'DML_21_4_shape')]
D('DML_21_4_param', 'DiagramMLBase', 'param', attrs=['type', 'val'])
D('DML_21_4_alg', 'DiagramMLBase', 'alg', attrs=['rev', 'type'],
  kids=[('dgm:extLst', 'DML_21_4_extLst'), ('dgm:param', 'DML_21_4_param', 'm_pParams')])
D('DML_21_4_adj', 'DiagramMLBase', 'adj', attrs=['idx'])
D('DML_21_4_adjLst', 'DiagramMLBase', 'adjLst', kids=[('dgm:adj', 'DML_21_4_adj', 'm_pAdjs')])
D('DML_21_4_shape', 'DiagramMLBase', 'shape', hook='DiagramShapeDeclaration',
  attrs=['r:blip', 'blipPhldr', 'hideGeom', 'lkTxEntry', 'rot', 'type', 'zOrderOff'],
  kids=[('dgm:adjLst', 'DML_21_4_adjLst'), ('dgm:extLst', 'DML_21_4_extLst')])
D('DML_21_4_presOf', 'DiagramMLBase', 'presOf', attrs=['axis', 'cnt', 'hideLastTrans', 'ptType', 'st', 'step'],
  kids=[('dgm:extLst', 'DML_21_4_extLst')])
D('DML_21_4_constr', 'DiagramMLBase', 'constr',
  attrs=['fact', 'for', 'forName', 'op', 'ptType', 'refFor', 'refForName', 'refPtType', 'refType', 'type', 'val'],
  kids=[('dgm:extLst', 'DML_21_4_extLst')])
D('DML_21_4_constrLst', 'DiagramMLBase', 'constrLst', kids=[('dgm:constr', 'DML_21_4_constr', 'm_pConstrs')])
D('DML_21_4_rule', 'DiagramMLBase', 'rule', attrs=['fact', 'for', 'forName', 'max', 'ptType', 'type', 'val'],
  kids=[('dgm:extLst', 'DML_21_4_extLst')])
D('DML_21_4_ruleLst', 'DiagramMLBase', 'ruleLst', kids=[('dgm:rule', 'DML_21_4_rule', 'm_pRules')])
D('DML_21_4_varLst', 'DiagramMLBase', 'varLst', kids=LAYOUT_VARS)
D('DML_21_4_StatementBase', 'DiagramMLBase', attrs=['name'], suffix='_',
  kids=[(k, c, 'm_pElements') for k, c in STATEMENTS], lists={'m_pElements': 'DiagramMLBase'})
D('DML_21_4_layoutNode', 'DML_21_4_StatementBase', 'layoutNode', attrs=['chOrder', 'moveWith', 'styleLbl'],
  kids=[('dgm:varLst', 'DML_21_4_varLst', 'm_pElements')], lists={'m_pElements': 'DiagramMLBase'})
D('DML_21_4_forEach', 'DML_21_4_StatementBase', 'forEach',
  attrs=['axis', 'cnt', 'hideLastTrans', 'ptType', 'ref', 'st', 'step'])
D('DML_21_4_if', 'DML_21_4_StatementBase', 'if',
  attrs=['arg', 'axis', 'cnt', 'func', 'hideLastTrans', 'op', 'ptType', 'st', 'step', 'val'])
D('DML_21_4_else', 'DML_21_4_StatementBase', 'else')
D('DML_21_4_choose', 'DiagramMLBase', 'choose', attrs=['name'],
  kids=[('dgm:else', 'DML_21_4_else'), ('dgm:if', 'DML_21_4_if', 'm_pIfs')])
D('DML_21_4_layoutDef', 'DiagramMLBase', 'layoutDef', root='ParseLayoutDef', hook='DiagramRootDeclaration',
  attrs=['defStyle', 'minVer', 'uniqueId'],
  kids=[('dgm:catLst', 'DML_21_4_catLst'), ('dgm:clrData', 'DML_21_4_clrData'), ('dgm:desc', 'DML_21_4_desc'),
        ('dgm:extLst', 'DML_21_4_extLst'), ('dgm:layoutNode', 'DML_21_4_layoutNode'),
        ('dgm:sampData', 'DML_21_4_sampData'), ('dgm:styleData', 'DML_21_4_styleData'),
        ('dgm:title', 'DML_21_4_title')])

# Colours definition.
D('DML_21_4_4_1_cat', 'DiagramMLBase', 'cat', attrs=['pri', 'type'], parse='Parse4_1_cat')
D('DML_21_4_4_2_catLst', 'DiagramMLBase', 'catLst', kids=[('dgm:cat', 'DML_21_4_4_1_cat', 'm_pCats')],
  parse='Parse4_2_catLst')
# Only an HSL colour is typed; the other kinds stay plain, in order.
D('DML_21_4_ClrLstBase', 'DiagramMLBase', attrs=['hueDir', 'meth'], suffix='_',
  kids=[('a:hslClr', 'DML_20_1_2_3_hslClr', 'm_pClrs_'), ('a:prstClr', P, 'm_pClrs_'),
        ('a:schemeClr', P, 'm_pClrs_'), ('a:scrgbClr', P, 'm_pClrs_'), ('a:srgbClr', P, 'm_pClrs_'),
        ('a:sysClr', P, 'm_pClrs_')], lists={'m_pClrs_': 'OpenXMLBase'})
COLOUR_LISTS = ['effectClrLst', 'fillClrLst', 'linClrLst', 'txEffectClrLst', 'txFillClrLst', 'txLinClrLst']
for colours in COLOUR_LISTS:
    D('DML_21_4_' + colours, 'DML_21_4_ClrLstBase', colours)
D('DML_21_4_styleLbl', 'DiagramMLBase', 'styleLbl', attrs=['name'],
  kids=[('dgm:' + c, 'DML_21_4_' + c) for c in COLOUR_LISTS[:1]] + [('dgm:extLst', 'DML_21_4_extLst')]
  + [('dgm:' + c, 'DML_21_4_' + c) for c in COLOUR_LISTS[1:]])
D('DML_21_4_colorsDef', 'DiagramMLBase', 'colorsDef', root='ParseColorsDef', hook='DiagramRootDeclaration',
  attrs=['minVer', 'uniqueId'],
  kids=[('dgm:catLst', 'DML_21_4_4_2_catLst'), ('dgm:desc', 'DML_21_4_desc', 'm_pDescs'),
        ('dgm:extLst', 'DML_21_4_extLst'), ('dgm:styleLbl', 'DML_21_4_styleLbl', 'm_pStyleLbls'),
        ('dgm:title', 'DML_21_4_title', 'm_pTitles')])

# Style definition.
D('DML_21_4_scene3d', 'DiagramMLBase', 'scene3d',
  kids=[('a:backdrop', P), ('a:camera', P), ('a:extLst', 'DML_20_1_2_2_extLst'), ('a:lightRig', P)])
D('DML_21_4_sp3d', 'DiagramMLBase', 'sp3d', attrs=['contourW', 'extrusionH', 'prstMaterial', 'z'],
  kids=[('a:bevelB', P), ('a:bevelT', P), ('a:contourClr', P), ('a:extLst', 'DML_20_1_2_2_extLst'),
        ('a:extrusionClr', P)])
D('DML_21_4_txPr', 'DiagramMLBase', 'txPr', kids=[('a:flatTx', P), ('a:sp3d', P)])
D('DML_21_4_5_10_styleLbl', 'DiagramMLBase', 'styleLbl', attrs=['name'], parse='Parse5_10_styleLbl',
  kids=[('dgm:extLst', 'DML_21_4_extLst'), ('dgm:scene3d', 'DML_21_4_scene3d'), ('dgm:sp3d', 'DML_21_4_sp3d'),
        ('dgm:style', 'DML_21_4_style'), ('dgm:txPr', 'DML_21_4_txPr')])
D('DML_21_4_styleDef', 'DiagramMLBase', 'styleDef', root='ParseStyleDef', hook='DiagramRootDeclaration',
  attrs=['minVer', 'uniqueId'],
  kids=[('dgm:catLst', 'DML_21_4_catLst'), ('dgm:desc', 'DML_21_4_desc', 'm_pDescs'),
        ('dgm:extLst', 'DML_21_4_extLst'), ('dgm:scene3d', 'DML_21_4_scene3d'),
        ('dgm:styleLbl', 'DML_21_4_5_10_styleLbl', 'm_pStyleLbls'), ('dgm:title', 'DML_21_4_title', 'm_pTitles')])

# ---- Worksheet drawing anchors (20.5): the drawing part's root, its three
# anchors, markers and the objects they hold. Every class walks directly:
# what no table names leaves no trace. Children named "xdr:" are in the
# spreadsheet-drawing vocabulary, "a:" in DrawingML main.
SML = []


def S(name, base, local=None, attrs=(), kids=(), many=(), **opts):
    # Every child field is a single object unless named in many.
    kids = list(kids)
    opts.setdefault('direct', True)
    if local:
        opts.setdefault('parse', 'ParseSML_' + local)
    opts['singles'] = [k[2] for k in kids if len(k) > 2 and k[2] not in many]
    SML.append(dict(name=name, base=base, local=local, attrs=list(attrs), kids=kids, opts=opts))


def xdr(local, cls=None, field=None):
    cls = cls or 'SML_' + local
    return ('xdr:' + local, cls, field or 'm_p' + cls)


SML_FILLS = [('a:' + f, c, 'm_pSML_' + f) for f, c in FILLS]
SML_EXT = ('a:extLst', 'DML_20_1_2_2_extLst', 'm_pSML_extLst')
OBJECTS = ['sp', 'grpSp', 'graphicFrame', 'cxnSp', 'pic']
for marker in ['col', 'colOff', 'row', 'rowOff']:
    S('SML_' + marker, 'SML_20_5_Base', marker, own='TextParse')
S('SML_MarkerBase', 'SML_20_5_Base', kids=[xdr(m) for m in ['col', 'colOff', 'row', 'rowOff']],
  declares=['// A cell index from a col or row text: a whole number from 0 up; false',
            '// for a missing element, a sign, text that is no number or a number',
            '// past 32 bits (SML_Anchors).',
            'static bool ReadIndex(const OpenXMLBase* element, uint32_t* index);'])
S('SML_from', 'SML_MarkerBase', 'from', parse='ParseSML_from')
S('SML_to', 'SML_MarkerBase', 'to', parse='ParseSML_to')
S('SML_pos', 'SML_20_5_Base', 'pos', attrs=['x', 'y'], parse='ParseSML_pos')
S('SML_ext', 'SML_20_5_Base', 'ext', attrs=['cx', 'cy'], parse='ParseSML_ext')
S('SML_clientData', 'SML_20_5_Base', 'clientData', attrs=['fLocksWithSheet', 'fPrintsWithSheet'],
  parse='ParseSML_clientData')
S('SML_contentPart', 'SML_20_5_Base', 'contentPart', attrs=['r:id'], parse='ParseSML_contentPart')
# Non-visual properties.
S('SML_cNvPr', 'SML_20_5_Base', 'cNvPr', attrs=['descr', 'hidden', 'id', 'name', 'title'],
  kids=[('a:hlinkClick', 'DML_21_1_2_3_hlinkClick', 'm_pSML_hlinkClick'),
        ('a:hlinkHover', 'DML_20_1_2_2_hlinkHover', 'm_pSML_hlinkHover'), SML_EXT])
S('SML_cNvSpPr', 'SML_20_5_Base', 'cNvSpPr', attrs=['txBox'],
  kids=[('a:spLocks', 'DML_20_1_2_2_spLocks', 'm_pSML_spLocks'), SML_EXT])
S('SML_cNvPicPr', 'SML_20_5_Base', 'cNvPicPr', attrs=['preferRelativeResize'],
  kids=[('a:picLocks', 'DML_20_1_2_2_picLocks', 'm_pSML_picLocks'), SML_EXT])
S('SML_cNvCxnSpPr', 'SML_20_5_Base', 'cNvCxnSpPr',
  kids=[('a:cxnSpLocks', 'DML_20_1_2_2_cxnSpLocks', 'm_pSML_cxnSpLocks'),
        ('a:stCxn', 'DML_20_1_2_2_stCxn', 'm_pSML_stCxn'), ('a:endCxn', 'DML_20_1_2_2_endCxn', 'm_pSML_endCxn'),
        SML_EXT])
S('SML_cNvGrpSpPr', 'SML_20_5_Base', 'cNvGrpSpPr',
  kids=[('a:grpSpLocks', 'DML_20_1_2_2_grpSpLocks', 'm_pSML_grpSpLocks'), SML_EXT])
S('SML_cNvGraphicFramePr', 'SML_20_5_Base', 'cNvGraphicFramePr',
  kids=[('a:graphicFrameLocks', 'DML_20_1_2_2_graphicFrameLocks', 'm_pSML_graphicFrameLocks'), SML_EXT])
for nv, own in [('nvSpPr', 'cNvSpPr'), ('nvPicPr', 'cNvPicPr'), ('nvCxnSpPr', 'cNvCxnSpPr'),
                ('nvGrpSpPr', 'cNvGrpSpPr'), ('nvGraphicFramePr', 'cNvGraphicFramePr')]:
    S('SML_' + nv, 'SML_20_5_Base', nv, kids=[xdr('cNvPr'), xdr(own)])
# Visual properties, style, text and transform.
SML_EFFECTS = [('a:effectLst', 'DML_20_1_8_effectLst', 'm_pSML_effectLst'),
               ('a:effectDag', 'DML_20_1_8_effectDag', 'm_pSML_effectDag'),
               ('a:scene3d', 'DML_20_1_4_1_scene3d', 'm_pSML_scene3d')]
S('SML_spPr', 'SML_20_5_Base', 'spPr', attrs=['bwMode'],
  kids=[('a:xfrm', 'DML_20_1_7_6_xfrm', 'm_pSML_xfrm'), ('a:prstGeom', 'DML_20_1_9_prstGeom', 'm_pSML_prstGeom'),
        ('a:custGeom', 'DML_20_1_9_custGeom', 'm_pSML_custGeom')] + SML_FILLS
  + [('a:ln', 'DML_20_1_2_2_ln', 'm_pSML_ln')] + SML_EFFECTS + [('a:sp3d', 'DML_20_1_5_sp3d', 'm_pSML_sp3d'), SML_EXT])
S('SML_grpSpPr', 'SML_20_5_Base', 'grpSpPr', attrs=['bwMode'],
  kids=[('a:xfrm', 'DML_20_1_7_5_xfrm', 'm_pSML_xfrm')] + SML_FILLS + SML_EFFECTS + [SML_EXT])
S('SML_blipFill', 'SML_20_5_Base', 'blipFill', attrs=['dpi', 'rotWithShape'],
  kids=[('a:blip', 'DML_20_1_8_blip', 'm_pDML_20_1_8_blip'), ('a:srcRect', 'DML_20_1_8_srcRect', 'm_pSML_srcRect'),
        ('a:stretch', 'DML_20_1_8_stretch', 'm_pSML_stretch'), ('a:tile', 'DML_20_1_8_tile', 'm_pSML_tile')])
S('SML_style', 'SML_20_5_Base', 'style',
  kids=[('a:lnRef', 'DML_20_1_4_2_lnRef', 'm_pSML_lnRef'), ('a:fillRef', 'DML_20_1_4_2_fillRef', 'm_pSML_fillRef'),
        ('a:effectRef', 'DML_20_1_4_2_effectRef', 'm_pSML_effectRef'),
        ('a:fontRef', 'DML_20_1_4_1_fontRef', 'm_pSML_fontRef')])
S('SML_txBody', 'SML_20_5_Base', 'txBody', many=['m_pPs'],
  kids=[('a:bodyPr', 'DML_21_1_2_1_bodyPr', 'm_pSML_bodyPr'),
        ('a:lstStyle', 'DML_21_1_2_4_lstStyle', 'm_pSML_lstStyle'), ('a:p', 'DML_21_1_2_2_p', 'm_pPs')])
S('SML_xfrm', 'SML_20_5_Base', 'xfrm', attrs=['rot', 'flipH', 'flipV'], parse='ParseSML_xfrm',
  kids=[('a:off', 'DML_20_1_7_off', 'm_pSML_off'), ('a:ext', 'DML_20_1_7_ext', 'm_pSML_ext')])
# Drawing objects.
S('SML_sp', 'SML_20_5_Base', 'sp', attrs=['fLocksText', 'fPublished', 'macro', 'textlink'],
  kids=[xdr('nvSpPr'), xdr('spPr'), xdr('style'), xdr('txBody')])
S('SML_pic', 'SML_20_5_Base', 'pic', attrs=['fPublished', 'macro'],
  kids=[xdr('nvPicPr'), xdr('blipFill'), xdr('spPr'), xdr('style')])
S('SML_cxnSp', 'SML_20_5_Base', 'cxnSp', attrs=['fPublished', 'macro'],
  kids=[xdr('nvCxnSpPr'), xdr('spPr'), xdr('style')])
S('SML_graphicFrame', 'SML_20_5_Base', 'graphicFrame', attrs=['fPublished', 'macro'],
  kids=[xdr('nvGraphicFramePr'), xdr('xfrm'), ('a:graphic', 'DML_20_1_2_2_graphic', 'm_pSML_graphic')])
# A group's members are one list in document order; its per-kind fields
# hold the last member of each kind.
S('SML_grpSp', 'SML_20_5_Base', 'grpSp', own='SMLGroupParse', many=['m_pMembers'],
  lists={'m_pMembers': 'SML_20_5_Base'},
  kids=[xdr('nvGrpSpPr'), xdr('grpSpPr')] + [xdr(o, field='m_pMembers') for o in OBJECTS],
  extra=[('RefPtr<SML_' + o + '>', 'm_pSML_' + o, 'nullptr', 'the last "xdr:%s" member' % o) for o in OBJECTS])
# Anchors: a shallow parse makes the objects over their tags unparsed;
# alternate content gives the objects of its chosen branch.
S('SML_anchor_Base', 'SML_20_5_Base', own='SMLAnchorParse',
  kids=[xdr(o, field='m_pSML_%s_' % o) for o in OBJECTS] + [xdr('contentPart', field='m_pSML_contentPart_'),
                                                             xdr('clientData', field='m_pSML_clientData_')],
  extra=[('bool', 'm_bShallow', 'false', 'objects made over their tags and not parsed')],
  declares=['// Fills the object fields from the children of tag (a chosen branch of',
            '// alternate content): objects only, everything else skipped.',
            'void ParseContent(XMLTag* tag, Object* context, bool shallow);',
            '// Writes col, colOff, row and rowOff into a marker element, making those',
            '// that are missing (in that order, under the marker\'s own prefix): the',
            '// column and row as whole numbers, the offsets converted from inches to',
            '// EMU. False for a null marker (SML_Anchors).',
            'static bool SetAnchorPosition(XMLTag* marker, uint32_t col, double colOffset, uint32_t row, double rowOffset);'])
S('SML_absoluteAnchor', 'SML_anchor_Base', 'absoluteAnchor', shallow=True, parse='ParseSML_absoluteAnchor',
  kids=[xdr('pos'), xdr('ext')])
S('SML_oneCellAnchor', 'SML_anchor_Base', 'oneCellAnchor', shallow=True, parse='ParseSML_oneCellAnchor',
  kids=[xdr('from', field='m_pSML_from_'), xdr('ext')])
S('SML_twoCellAnchor', 'SML_anchor_Base', 'twoCellAnchor', shallow=True, parse='ParseSML_twoCellAnchor',
  attrs=['editAs'], kids=[xdr('from', field='m_pSML_from_'), xdr('to')])
S('SML_wsDr', 'SML_20_5_Base', 'wsDr', own='SMLDrawingParse', shallow=True, parse='ParseSML_wsDr',
  many=['m_pAnchors'], lists={'m_pAnchors': 'SML_anchor_Base'},
  kids=[xdr(a, 'SML_' + a, 'm_pAnchors') for a in ['absoluteAnchor', 'oneCellAnchor', 'twoCellAnchor']],
  extra=[('bool', 'm_bShallow', 'false', 'handed to every anchor')])

# ---- Word-processing drawing anchors (20.4): "wp:inline" and "wp:anchor"
# and what they hold, down to the graphic. Direct walks: attributes and
# children no table names leave no trace, except that an anchor keeps its
# unknown children (a "wp14:sizeRelH") among its unrecognised ones.
WML = []


def W(name, base, local=None, attrs=(), kids=(), **opts):
    kids = list(kids)
    opts.setdefault('direct', True)
    opts['singles'] = [k[2] for k in kids if len(k) > 2]
    WML.append(dict(name=name, base=base, local=local, attrs=list(attrs), kids=kids, opts=opts))


def wp(local, cls=None, field=None):
    cls = cls or 'WML_20_4_' + local
    return ('wp:' + local, cls, field or 'm_pWML_' + local)


WRAPS = ['wrapNone', 'wrapSquare', 'wrapThrough', 'wrapTight', 'wrapTopAndBottom']
W('WML_20_4_drawing_Base', 'WML_20_4_Base', attrs=['distB', 'distL', 'distR', 'distT'], suffix='_',
  kids=[wp('cNvGraphicFramePr', field='m_pWML_cNvGraphicFramePr_'), wp('docPr', field='m_pWML_docPr_'),
        wp('effectExtent', field='m_pWML_effectExtent_'), wp('extent', field='m_pWML_extent_'),
        ('a:graphic', 'DML_20_1_2_2_graphic', 'm_pDML_graphic_')])
W('WML_20_4_inline', 'WML_20_4_drawing_Base', 'inline', parse='ParseInline')
W('WML_20_4_anchor', 'WML_20_4_drawing_Base', 'anchor', parse='ParseAnchor', own='WMLAnchorParse',
  attrs=['allowOverlap', 'behindDoc'],
  kids=[wp('positionH'), wp('positionV'), wp('simplePos')] + [wp(w) for w in WRAPS])
W('WML_20_4_cNvGraphicFramePr', 'WML_20_4_Base', 'cNvGraphicFramePr',
  kids=[('a:extLst', 'DML_20_1_2_2_extLst', 'm_pDML_extLst'),
        ('a:graphicFrameLocks', 'DML_20_1_2_2_graphicFrameLocks', 'm_pDML_graphicFrameLocks')])
W('WML_20_4_docPr', 'WML_20_4_Base', 'docPr', attrs=['descr', 'hidden', 'id', 'name', 'title'],
  kids=[('a:extLst', 'DML_20_1_2_2_extLst', 'm_pDML_extLst'),
        ('a:hlinkClick', 'DML_21_1_2_3_hlinkClick', 'm_pDML_hlinkClick'),
        ('a:hlinkHover', 'DML_20_1_2_2_hlinkHover', 'm_pDML_hlinkHover')])
W('WML_20_4_effectExtent', 'WML_20_4_Base', 'effectExtent', attrs=['b', 'l', 'r', 't'])
W('WML_20_4_extent', 'WML_20_4_Base', 'extent', attrs=['cx', 'cy'])
W('WML_20_4_align_RHA', 'WML_20_4_Base', 'align', parse='ParseAlign_RHA')
W('WML_20_4_align_RVA', 'WML_20_4_Base', 'align', parse='ParseAlign_RVA')
W('WML_20_4_posOffset', 'WML_20_4_Base', 'posOffset', own='WMLPosOffsetParse',
  extra=[('RefPtr<String>', 'm_psPosOffset', 'nullptr', 'the element\'s text, references decoded')])
W('WML_20_4_positionH', 'WML_20_4_Base', 'positionH', attrs=['relativeFrom'],
  kids=[wp('align', 'WML_20_4_align_RHA', 'm_pWML_align_RHA'), wp('posOffset')])
W('WML_20_4_positionV', 'WML_20_4_Base', 'positionV', attrs=['relativeFrom'],
  kids=[wp('align', 'WML_20_4_align_RVA', 'm_pWML_align_RVA'), wp('posOffset')])
W('WML_20_4_simplePos', 'WML_20_4_Base', 'simplePos', attrs=['x', 'y'])
W('WML_20_4_wrapSquare', 'WML_20_4_Base', 'wrapSquare', attrs=['distB', 'distL', 'distR', 'distT', 'wrapText'],
  kids=[wp('effectExtent')])
for shell in ['wrapNone', 'wrapThrough', 'wrapTight', 'wrapTopAndBottom', 'wrapPolygon', 'start', 'lineTo']:
    W('WML_20_4_' + shell, 'WML_20_4_Base', shell)

# ---- Picture and locked canvas shells.
PICTURE = []
for shell in ['blipFill', 'cNvPicPr', 'cNvPr', 'nvPicPr', 'pic', 'spPr']:
    PICTURE.append(dict(name='DML_20_2_2_' + shell, base='DML_20_2_Base', local=shell, attrs=[], kids=[], opts={}))
CANVAS = [dict(name='DML_20_3_2_lockedCanvas', base='DML_20_3_Base', local='lockedCanvas', attrs=[], kids=[], opts={})]

ELEMENT_GROUPS = """EG_CellMarkupElements EG_RangeMarkupElements EG_HdrFtrReferences EG_SectPrContents
EG_RunInnerContent EG_RPrBase EG_RPrContent EG_RPr EG_RPrMath EG_ParaRPrTrackChanges EG_RubyContent
EG_ContentRunContent EG_ContentBlockContent EG_ContentRowContent EG_ContentCellContent EG_PContent
EG_FtnEdnNumProps EG_MathContent EG_BlockLevelChunkElts EG_BlockLevelElts EG_RunLevelElts EG_A_2_ExtensionList
EG_SlideListChoice EG_A_3_ExtensionList EG_ShowType EG_TopLevelSlide EG_ChildSlide EG_Background EG_Media
EG_ColorTransform EG_OfficeArtExtensionList EG_ColorChoice EG_Text3D EG_ShadeProperties EG_FillModeProperties
EG_FillProperties EG_Effect EG_EffectProperties EG_Geometry EG_TextGeometry EG_LineFillProperties
EG_LineJoinProperties EG_LineDashPropertie EG_ThemeableFillStyle EG_ThemeableEffectStyle EG_ThemeableFontStyles
EG_TextAutofit EG_TextBulletColor EG_TextBulletSize EG_TextBulletTypeface EG_TextBullet EG_TextUnderlineLine
EG_TextUnderlineFill EG_TextRun EG_WrapType EG_A_4_5_ObjectChoices EG_A_4_5_Anchor EG_DLblShared Group_DLbl
Group_DLbls EG_SerShared EG_LineChartShared EG_BarChartShared EG_AreaChartShared EG_PieChartShared
EG_SurfaceChartShared EG_AxShared EG_LegendEntryData EG_A_5_2_ObjectChoices EG_A_5_2_Anchor EG_ScriptStyle
EG_OMathMathElements EG_OMathElements""".split()
ATTRIBUTE_GROUPS = """AG_Password AG_SectPrAttributes AG_AutoFormat AG_RevData AG_TLBuild AG_Ole AG_ChildSlide
AG_Blob AG_Locking AG_IteratorAttributes AG_ConstraintAttributes AG_ConstraintRefAttributes""".split()

CHAPTER_BASES = ('DML_20_1_Base', 'DML_20_2_Base', 'DML_20_3_Base', 'DiagramMLBase', 'DrawingMLBase', 'SML_20_5_Base', 'WML_20_4_Base')

HEADER_NOTE = "// Written by tools/dev/gen-dml-classes.py from its tables; do not edit.\n"


def cap(text):
    return text[0].upper() + text[1:]


def attr_field(name, cls):
    return 'm_ps' + cap(name.split(':')[-1]) + cls['opts'].get('suffix', '')


def kid_local(kid):
    return kid[0].split(':')[-1]


def kid_vocabulary(kid):
    # A bare name is DrawingML main; "dgm:" names are diagram names.
    if kid[0].startswith('xdr:'):
        return 'DrawingMLVocabulary::kSpreadsheetDrawing'
    if kid[0].startswith('wp:'):
        return 'DrawingMLVocabulary::kWordprocessingDrawing'
    return 'DrawingMLVocabulary::kDiagram' if kid[0].startswith('dgm:') else 'DrawingMLVocabulary::kDrawingML'


def kid_field(cls, kid):
    if len(kid) > 2:
        return kid[2]
    return 'm_' + kid_local(kid) + cls['opts'].get('suffix', '')


def is_plain(kid):
    return kid[1] == 'OpenXMLBase'


def parse_name(cls):
    return cls['opts'].get('parse', 'Parse' + cap(cls['local']))


def list_type(cls, kid):
    return cls['opts'].get('lists', {}).get(kid_field(cls, kid), kid[1])


def is_list(field, cls=None):
    # A field named like a list ("m_pSolidFill") may be a single one.
    if cls and field in cls['opts'].get('singles', ()):
        return False
    return field.startswith('m_p') and field[3:4].isupper()


# ---- Charts: the chart-part element classes, their own chapter. Each class
# is one descriptor: a reading pattern, the children it recognises (local
# name, class, field; "a:" names are DrawingML main, the rest chart names),
# its value rules, and its fields in declaration order for the dump.
#   patterns: walk (named children; attributes neither read nor kept),
#   base (named children; "val" kept as text, other attributes kept),
#   opaque (base walk, no children), value (rules only, children neither
#   walked nor kept), text (the element's text), first (the first child;
#   "*" names the class of any other first child), rich (children offered
#   to a text body first). Every pattern that walks children keeps what it
#   does not recognise.
#   rules: (attribute, kind, field, ...): bool, uint, int, text, attr-bool
#   (absent attribute false), flags [(field, [texts])] default-field, enum
#   {text: n} default.
CHART = []


def K(name, base, local=None, pattern='walk', kids=(), rules=(), order=None, **opts):
    CHART.append(dict(name=name, base=base, local=local, pattern=pattern, kids=list(kids), rules=list(rules),
                      order=order, opts=opts))


X = 'DML_21_2_extLst'
K('DML_21_2_chartSpace', 'DML_21_2_Base', 'chartSpace', root=True,
  kids=[('date1904', 'DML_21_2_date1904', 'm_pDate1904'), ('lang', 'DML_21_2_lang', 'm_pLang'),
        ('roundedCorners', 'DML_21_2_roundedCorners', 'm_pRoundedCorners'), ('style', 'DML_21_2_style', 'm_pStyle'),
        ('clrMapOvr', 'DML_21_2_clrMapOvr', 'm_pClrMapOvr'), ('pivotSource', 'DML_21_2_pivotSource', 'm_pPivotSource'),
        ('protection', 'DML_21_2_protection', 'm_pProtection'), ('chart', 'DML_21_2_chart_', 'm_pChart_'),
        ('spPr', 'DML_21_2_spPr', 'm_pSpPr'), ('txPr', 'DML_21_2_txPr', 'm_pTxPr'),
        ('externalData', 'DML_21_2_externalData', 'm_pExternalData'),
        ('printSettings', 'DML_21_2_printSettings', 'm_pPrintSettings'),
        ('userShapes', 'DML_21_2_userShapes_Ref', 'm_pUserShapes_Ref'), ('extLst', X, 'm_pExtLst')],
  order=['m_pChart_', 'm_pClrMapOvr', 'm_pDate1904', 'm_pExternalData', 'm_pExtLst', 'm_pLang', 'm_pPivotSource',
         'm_pPrintSettings', 'm_pProtection', 'm_pRoundedCorners', 'm_pSpPr', 'm_pStyle', 'm_pTxPr',
         'm_pUserShapes_Ref'])
K('DML_21_2_chart_', 'DML_21_2_Base', 'chart',
  kids=[('title', 'DML_21_2_title', 'm_pTitle'), ('autoTitleDeleted', 'DML_21_2_autoTitleDeleted', 'm_pAutoTitleDeleted'),
        ('pivotFmts', 'DML_21_2_pivotFmts', 'm_pPivotFmts'), ('view3D', 'DML_21_2_view3D', 'm_pView3D'),
        ('floor', 'DML_21_2_floor', 'm_pFloor'), ('sideWall', 'DML_21_2_sideWall', 'm_pSideWall'),
        ('backWall', 'DML_21_2_backWall', 'm_pBackWall'), ('plotArea', 'DML_21_2_plotArea', 'm_pPlotArea'),
        ('legend', 'DML_21_2_legend', 'm_pLegend'), ('plotVisOnly', 'DML_21_2_plotVisOnly', 'm_pPlotVisOnly'),
        ('dispBlanksAs', 'DML_21_2_dispBlanksAs', 'm_pDispBlanksAs'),
        ('showDLblsOverMax', 'DML_21_2_showDLblsOverMax', 'm_pShowDLblsOverMax'), ('extLst', X, 'm_pExtLst')],
  order=['m_pAutoTitleDeleted', 'm_pBackWall', 'm_pDispBlanksAs', 'm_pExtLst', 'm_pFloor', 'm_pLegend',
         'm_pPivotFmts', 'm_pPlotArea', 'm_pPlotVisOnly', 'm_pShowDLblsOverMax', 'm_pSideWall', 'm_pTitle',
         'm_pView3D'])
KINDS = ['areaChart', 'area3DChart', 'lineChart', 'line3DChart', 'stockChart', 'radarChart', 'scatterChart',
         'pieChart', 'pie3DChart', 'doughnutChart', 'barChart', 'bar3DChart', 'ofPieChart', 'surfaceChart',
         'surface3DChart', 'bubbleChart']
AXES = ['valAx', 'catAx', 'dateAx', 'serAx']
K('DML_21_2_plotArea', 'DML_21_2_Base', 'plotArea',
  kids=[('layout', 'DML_21_2_layout', 'm_pLayout')] + [(k, 'DML_21_2_' + k, 'm_pCharts') for k in KINDS]
  + [(a, 'DML_21_2_' + a, 'm_pAxes') for a in AXES]
  + [('dTable', 'DML_21_2_dTable', 'm_pDTable'), ('spPr', 'DML_21_2_spPr', 'm_pSpPr'), ('extLst', X, 'm_pExtLst')],
  order=['m_pCharts', 'm_pDTable', 'm_pExtLst', 'm_pLayout', 'm_pSpPr', 'm_pAxes'],
  lists={'m_pCharts': 'DML_21_2_chart_Base', 'm_pAxes': 'DML_21_2_Base'})

# Chart types: the bases hold the shared fields; each kind lists what it
# recognises.
K('DML_21_2_chart_Base', 'DML_21_2_Base',
  order=['m_pAxIds', 'm_pDLbls_', 'm_pExtLst_', 'm_pVaryColors_', 'm_pDropLines__', 'm_pSers'],
  fields={'m_pAxIds': ('list', 'DML_21_2_axId'), 'm_pDLbls_': 'DML_21_2_dLbls', 'm_pExtLst_': X,
          'm_pVaryColors_': 'DML_21_2_varyColors', 'm_pDropLines__': 'DML_21_2_dropLines',
          'm_pSers': ('list', 'DML_21_2_ser_Base')},
  extra=[('RefPtr<XMLDocument>', 'm_themeOverrideXMLDocument',
          'the theme over the document\'s for this chart; held, so a copied chart keeps it')])
KIND_BASE = {'areaChart': 'area', 'area3DChart': 'area', 'barChart': 'bar', 'bar3DChart': 'bar',
             'lineChart': 'line', 'line3DChart': 'line', 'pieChart': 'pie', 'pie3DChart': 'pie',
             'doughnutChart': 'pie', 'ofPieChart': 'pie', 'scatterChart': 'scatter', 'surfaceChart': 'surface',
             'surface3DChart': 'surface', 'bubbleChart': 'bubble'}
K('DML_21_2_area_chart_Base', 'DML_21_2_chart_Base', order=['m_pGrouping__'],
  fields={'m_pGrouping__': 'DML_21_2_grouping_'})
K('DML_21_2_bar_chart_Base', 'DML_21_2_chart_Base', order=['m_pBarDir_', 'm_pGapWidth_', 'm_pGrouping_Bar_'],
  fields={'m_pBarDir_': 'DML_21_2_barDir', 'm_pGapWidth_': 'DML_21_2_gapWidth',
          'm_pGrouping_Bar_': 'DML_21_2_grouping_Bar'})
K('DML_21_2_line_chart_Base', 'DML_21_2_chart_Base', order=['m_pGrouping_'],
  fields={'m_pGrouping_': 'DML_21_2_grouping_'})
K('DML_21_2_surface_chart_Base', 'DML_21_2_chart_Base', order=['m_pBandFmts', 'm_pWireframe'],
  fields={'m_pBandFmts': 'DML_21_2_bandFmts', 'm_pWireframe': 'DML_21_2_wireframe'})
for b in ['pie', 'scatter', 'bubble']:
    K(f'DML_21_2_{b}_chart_Base', 'DML_21_2_chart_Base')
SERIES_OF = {'areaChart': 'Area', 'area3DChart': 'Area', 'barChart': 'Bar', 'bar3DChart': 'Bar', 'lineChart': 'Line',
             'line3DChart': 'Line', 'stockChart': 'Line', 'pieChart': 'Pie', 'pie3DChart': 'Pie',
             'doughnutChart': 'Pie', 'ofPieChart': 'Pie', 'radarChart': 'Radar', 'scatterChart': 'Scatter',
             'surfaceChart': 'Surface', 'surface3DChart': 'Surface', 'bubbleChart': 'Bubble'}
PIES = ['pieChart', 'pie3DChart', 'doughnutChart', 'ofPieChart']
SURFACES = ['surfaceChart', 'surface3DChart']
# (local, class, field, kinds that recognise it)
KIND_KIDS = [
    ('axId', 'DML_21_2_axId', 'm_pAxIds', [k for k in KINDS if k not in PIES]),
    ('dLbls', 'DML_21_2_dLbls', 'm_pDLbls_', [k for k in KINDS if k not in SURFACES]),
    ('extLst', X, 'm_pExtLst_', KINDS),
    ('varyColors', 'DML_21_2_varyColors', 'm_pVaryColors_', [k for k in KINDS if k not in SURFACES + ['stockChart']]),
    ('dropLines', 'DML_21_2_dropLines', 'm_pDropLines__',
     ['areaChart', 'area3DChart', 'lineChart', 'line3DChart', 'stockChart']),
    ('grouping', 'DML_21_2_grouping_', 'm_pGrouping__', ['areaChart', 'area3DChart']),
    ('grouping', 'DML_21_2_grouping_', 'm_pGrouping_', ['lineChart', 'line3DChart']),
    ('grouping', 'DML_21_2_grouping_Bar', 'm_pGrouping_Bar_', ['barChart', 'bar3DChart']),
    ('barDir', 'DML_21_2_barDir', 'm_pBarDir_', ['barChart', 'bar3DChart']),
    ('gapWidth', 'DML_21_2_gapWidth', 'm_pGapWidth_', ['barChart', 'bar3DChart']),
    ('gapWidth', 'DML_21_2_gapWidth', 'm_pGapWidth', ['ofPieChart']),
    ('gapDepth', 'DML_21_2_gapDepth', 'm_pGapDepth', ['area3DChart', 'bar3DChart']),
    ('gapDepth', 'DML_21_2_gapDepth', 'm_pGapDepth_', ['line3DChart']),
    ('overlap', 'DML_21_2_overlap', 'm_pOverlap', ['barChart']),
    ('serLines', 'DML_21_2_serLines', 'm_pSerLines_', ['barChart', 'ofPieChart']),
    ('shape', 'DML_21_2_shape', 'm_pShape', ['bar3DChart']),
    ('hiLowLines', 'DML_21_2_hiLowLines', 'm_pHiLowLines', ['lineChart', 'stockChart']),
    ('upDownBars', 'DML_21_2_upDownBars', 'm_pUpDownBars', ['lineChart', 'stockChart']),
    ('marker', 'DML_21_2_marker_Show', 'm_pMarker_Show', ['lineChart']),
    ('smooth', 'DML_21_2_smooth', 'm_pSmooth', ['lineChart']),
    ('firstSliceAng', 'DML_21_2_firstSliceAng', 'm_pFirstSliceAng', ['pieChart', 'doughnutChart']),
    ('holeSize', 'DML_21_2_holeSize', 'm_pHoleSize', ['doughnutChart']),
    ('ofPieType', 'DML_21_2_ofPieType', 'm_pOfPieType', ['ofPieChart']),
    ('splitType', 'DML_21_2_splitType', 'm_pSplitType', ['ofPieChart']),
    ('splitPos', 'DML_21_2_splitPos', 'm_pSplitPos', ['ofPieChart']),
    ('custSplit', 'DML_21_2_custSplit', 'm_pCustSplit', ['ofPieChart']),
    ('secondPieSize', 'DML_21_2_secondPieSize', 'm_pSecondPieSize', ['ofPieChart']),
    ('radarStyle', 'DML_21_2_radarStyle', 'm_pRadarStyle', ['radarChart']),
    ('scatterStyle', 'DML_21_2_scatterStyle', 'm_pScatterStyle', ['scatterChart']),
    ('wireframe', 'DML_21_2_wireframe', 'm_pWireframe', SURFACES),
    ('bandFmts', 'DML_21_2_bandFmts', 'm_pBandFmts', SURFACES),
    ('bubble3D', 'DML_21_2_bubble3D', 'm_pBubble3D', ['bubbleChart']),
    ('bubbleScale', 'DML_21_2_bubbleScale', 'm_pBubbleScale', ['bubbleChart']),
    ('showNegBubbles', 'DML_21_2_showNegBubbles', 'm_pShowNegBubbles', ['bubbleChart']),
    ('sizeRepresents', 'DML_21_2_sizeRepresents', 'm_pSizeRepresents', ['bubbleChart']),
]
KIND_OWN = {'area3DChart': ['m_pGapDepth'], 'barChart': ['m_pOverlap', 'm_pSerLines_'],
            'bar3DChart': ['m_pGapDepth', 'm_pShape'],
            'lineChart': ['m_pHiLowLines', 'm_pMarker_Show', 'm_pSmooth', 'm_pUpDownBars'],
            'line3DChart': ['m_pGapDepth_'], 'stockChart': ['m_pHiLowLines', 'm_pUpDownBars'],
            'pieChart': ['m_pFirstSliceAng'], 'doughnutChart': ['m_pHoleSize', 'm_pFirstSliceAng'],
            'ofPieChart': ['m_pCustSplit', 'm_pGapWidth', 'm_pOfPieType', 'm_pSecondPieSize', 'm_pSerLines_',
                           'm_pSplitPos', 'm_pSplitType'],
            'radarChart': ['m_pRadarStyle'], 'scatterChart': ['m_pScatterStyle'],
            'bubbleChart': ['m_pBubble3D', 'm_pBubbleScale', 'm_pShowNegBubbles', 'm_pSizeRepresents']}
for kind in KINDS:
    base = f"DML_21_2_{KIND_BASE[kind]}_chart_Base" if kind in KIND_BASE else 'DML_21_2_chart_Base'
    kids = [('ser', 'DML_21_2_ser_' + SERIES_OF[kind], 'm_pSers')] + [
        (local, cls, field) for local, cls, field, kinds in KIND_KIDS if kind in kinds]
    own = KIND_OWN.get(kind, [])
    K('DML_21_2_' + kind, base, kind, kids=kids, order=own,
      lists={'m_pSers': 'DML_21_2_ser_Base', 'm_pSerLines_': 'DML_21_2_serLines'})

# Series.
K('DML_21_2_ser_Base', 'DML_21_2_Base',
  order=['m_pCat', 'm_pDLbls', 'm_pDPts', 'm_pErrBars', 'm_pExtLst', 'm_pIdx', 'm_pOrder', 'm_pSpPr',
         'm_pTrendline', 'm_pTx_Series', 'm_pVal_Values', 'm_pMarker_'],
  fields={'m_pCat': 'DML_21_2_cat', 'm_pDLbls': 'DML_21_2_dLbls', 'm_pDPts': ('list', 'DML_21_2_dPt'),
          'm_pErrBars': 'DML_21_2_errBars', 'm_pExtLst': X, 'm_pIdx': 'DML_21_2_idx', 'm_pOrder': 'DML_21_2_order',
          'm_pSpPr': 'DML_21_2_spPr', 'm_pTrendline': 'DML_21_2_trendline', 'm_pTx_Series': 'DML_21_2_tx_Series',
          'm_pVal_Values': 'DML_21_2_val_Values', 'm_pMarker_': 'DML_21_2_marker'})
SER_KINDS = ['Area', 'Bar', 'Bubble', 'Line', 'Pie', 'Radar', 'Scatter', 'Surface']
SER_KIDS = [  # local, class, field, recognising kinds
    ('idx', 'DML_21_2_idx', 'm_pIdx', SER_KINDS), ('order', 'DML_21_2_order', 'm_pOrder', SER_KINDS),
    ('tx', 'DML_21_2_tx_Series', 'm_pTx_Series', SER_KINDS), ('spPr', 'DML_21_2_spPr', 'm_pSpPr', SER_KINDS),
    ('extLst', X, 'm_pExtLst', SER_KINDS),
    ('dPt', 'DML_21_2_dPt', 'm_pDPts', [k for k in SER_KINDS if k != 'Surface']),
    ('dLbls', 'DML_21_2_dLbls', 'm_pDLbls', [k for k in SER_KINDS if k != 'Surface']),
    ('cat', 'DML_21_2_cat', 'm_pCat', ['Area', 'Bar', 'Line', 'Pie', 'Radar', 'Surface']),
    ('val', 'DML_21_2_val_Values', 'm_pVal_Values', ['Area', 'Bar', 'Line', 'Pie', 'Radar', 'Surface']),
    ('trendline', 'DML_21_2_trendline', 'm_pTrendline', ['Area', 'Bar', 'Bubble', 'Line', 'Scatter']),
    ('errBars', 'DML_21_2_errBars', 'm_pErrBars', ['Area', 'Bar', 'Bubble', 'Line', 'Scatter']),
    ('marker', 'DML_21_2_marker', 'm_pMarker_', ['Line', 'Radar', 'Scatter']),
    ('pictureOptions', 'DML_21_2_pictureOptions', 'm_pPictureOptions', ['Area', 'Bar']),
    ('invertIfNegative', 'DML_21_2_invertIfNegative', 'm_pInvertIfNegative', ['Bar', 'Bubble']),
    ('shape', 'DML_21_2_shape', 'm_pShape', ['Bar']),
    ('smooth', 'DML_21_2_smooth', 'm_pSmooth', ['Line', 'Scatter']),
    ('explosion', 'DML_21_2_explosion', 'm_pExplosion', ['Pie']),
    ('xVal', 'DML_21_2_xVal', 'm_pXVal', ['Bubble', 'Scatter']),
    ('yVal', 'DML_21_2_yVal', 'm_pYVal', ['Bubble', 'Scatter']),
    ('bubbleSize', 'DML_21_2_bubbleSize', 'm_pBubbleSize', ['Bubble']),
    ('bubble3D', 'DML_21_2_bubble3D', 'm_pBubble3D', ['Bubble']),
]
SER_OWN = {'Area': ['m_pPictureOptions'], 'Bar': ['m_pInvertIfNegative', 'm_pPictureOptions', 'm_pShape'],
           'Bubble': ['m_pBubble3D', 'm_pBubbleSize', 'm_pInvertIfNegative', 'm_pXVal', 'm_pYVal'],
           'Line': ['m_pSmooth'], 'Pie': ['m_pExplosion'], 'Scatter': ['m_pSmooth', 'm_pXVal', 'm_pYVal']}
for kind in SER_KINDS:
    K('DML_21_2_ser_' + kind, 'DML_21_2_ser_Base', 'ser', parse='ParseSer_' + kind,
      kids=[(local, cls, field) for local, cls, field, kinds in SER_KIDS if kind in kinds],
      order=SER_OWN.get(kind, []), lists={'m_pDPts': 'DML_21_2_dPt'})
K('DML_21_2_idx', 'DML_21_2_Base', 'idx', 'value', rules=[('val', 'uint', 'm_uiIndex')])
K('DML_21_2_order', 'DML_21_2_Base', 'order', 'value', rules=[('val', 'uint', 'm_uiOrder')])
K('DML_21_2_tx_Series', 'DML_21_2_Base', 'tx', 'first', parse='ParseTx_Series',
  kids=[('strRef', 'DML_21_2_strRef', 'm_pStrRef'), ('*', 'DML_21_2_v_Numeric', 'm_pV_Numeric')])

# Data sources, references, literals and caches.
for cls, local in [('DML_21_2_cat', 'cat'), ('DML_21_2_xVal', 'xVal')]:
    K(cls, 'DML_21_2_Base', local,
      kids=[('multiLvlStrRef', 'DML_21_2_multiLvlStrRef', 'm_pMultiLvlStrRef'),
            ('numLit', 'DML_21_2_numLit', 'm_pNumLit'), ('numRef', 'DML_21_2_numRef', 'm_pNumRef'),
            ('strLit', 'DML_21_2_strLit', 'm_pStrLit'), ('strRef', 'DML_21_2_strRef', 'm_pStrRef')])
for cls, local, parse in [('DML_21_2_val_Values', 'val', 'ParseVal_Values'), ('DML_21_2_yVal', 'yVal', None),
                          ('DML_21_2_bubbleSize', 'bubbleSize', None)]:
    K(cls, 'DML_21_2_Base', local, parse=parse,
      kids=[('numLit', 'DML_21_2_numLit', 'm_pNumLit'), ('numRef', 'DML_21_2_numRef', 'm_pNumRef')])
K('DML_21_2_numRef', 'DML_21_2_Base', 'numRef',
  kids=[('f', 'DML_21_2_f', 'm_pF'), ('numCache', 'DML_21_2_numCache', 'm_pNumCache'), ('extLst', X, 'm_pExtLst')],
  order=['m_pExtLst', 'm_pF', 'm_pNumCache'])
K('DML_21_2_strRef', 'DML_21_2_Base', 'strRef', 'base',
  kids=[('f', 'DML_21_2_f', 'm_pF'), ('strCache', 'DML_21_2_strCache', 'm_pStrCache'), ('extLst', X, 'm_pExtLst')],
  order=['m_pExtLst', 'm_pF', 'm_pStrCache'])
# The multi-level reference's first level holds its categories.
K('DML_21_2_multiLvlStrRef', 'DML_21_2_Base', 'multiLvlStrRef',
  kids=[('f', 'DML_21_2_f', 'm_pF'), ('multiLvlStrCache', 'DML_21_2_multiLvlStrCache', 'm_pMultiLvlStrCache'),
        ('extLst', X, 'm_pExtLst')],
  order=['m_pExtLst', 'm_pF', 'm_pMultiLvlStrCache'])
K('DML_21_2_multiLvlStrCache', 'DML_21_2_Base', 'multiLvlStrCache',
  kids=[('ptCount', 'DML_21_2_ptCount', 'm_pPtCount'), ('lvl', 'DML_21_2_lvl', 'm_pLvls'), ('extLst', X, 'm_pExtLst')],
  order=['m_pExtLst', 'm_pPtCount', 'm_pLvls'])
K('DML_21_2_lvl', 'DML_21_2_Base', 'lvl', kids=[('pt', 'DML_21_2_pt_String', 'm_pPts')])
K('DML_21_2_numLit', 'DML_21_2_Base', 'numLit', 'base',
  kids=[('formatCode', 'DML_21_2_formatCode', 'm_formatCode'), ('ptCount', 'DML_21_2_ptCount', 'm_ptCount'),
        ('pt', 'DML_21_2_pt_Numeric', 'm_pPts'), ('extLst', X, 'm_extLst')],
  order=['m_extLst', 'm_formatCode', 'm_pPts', 'm_ptCount'])
K('DML_21_2_strLit', 'DML_21_2_Base', 'strLit', 'base',
  kids=[('ptCount', 'DML_21_2_ptCount', 'm_ptCount'), ('pt', 'DML_21_2_pt_String', 'm_pPts'),
        ('extLst', X, 'm_extLst')],
  order=['m_extLst', 'm_pPts', 'm_ptCount'])
K('DML_21_2_cache_Base', 'DML_21_2_Base', order=['m_pExtLst_', 'm_pPtCount_', 'm_pPts_'],
  fields={'m_pExtLst_': X, 'm_pPtCount_': 'DML_21_2_ptCount', 'm_pPts_': ('list', 'DML_21_2_Base')},
  extra=[('bool', 'm_bFromCells', 'made from the cells its formula names, never written')])
K('DML_21_2_numCache', 'DML_21_2_cache_Base', 'numCache',
  kids=[('formatCode', 'DML_21_2_formatCode', 'm_pFormatCode'), ('ptCount', 'DML_21_2_ptCount', 'm_pPtCount_'),
        ('pt', 'DML_21_2_pt_Numeric', 'm_pPts_'), ('extLst', X, 'm_pExtLst_')],
  order=['m_pFormatCode'])
K('DML_21_2_strCache', 'DML_21_2_cache_Base', 'strCache',
  kids=[('ptCount', 'DML_21_2_ptCount', 'm_pPtCount_'), ('pt', 'DML_21_2_pt_String', 'm_pPts_'),
        ('extLst', X, 'm_pExtLst_')])
K('DML_21_2_pt_Numeric', 'DML_21_2_Base', 'pt', 'first', parse='ParsePt_Numeric',
  rules=[('formatCode', 'text', 'm_psFormatCode'), ('idx', 'uint', 'm_uiIdx')],
  kids=[('*', 'DML_21_2_v_Numeric', 'm_pV_Numeric')])
K('DML_21_2_pt_String', 'DML_21_2_Base', 'pt', 'first', parse='ParsePt_String',
  rules=[('idx', 'uint', 'm_uiIdx')], kids=[('*', 'DML_21_2_v_Text', 'm_pV_Text')])
K('DML_21_2_ptCount', 'DML_21_2_Base', 'ptCount', 'value', rules=[('val', 'uint', 'm_uiPointCount')])
K('DML_21_2_formatCode', 'DML_21_2_Base', 'formatCode', 'text', rules=[('', 'text', 'm_psFormatCode')])
K('DML_21_2_f', 'DML_21_2_Base', 'f', 'text', rules=[('', 'text', 'm_psCText')])
K('DML_21_2_v_Numeric', 'DML_21_2_Base', 'v', 'text', parse='ParseV_Numeric', rules=[('', 'text', 'm_psV')])
K('DML_21_2_v_Text', 'DML_21_2_Base', 'v', 'text', parse='ParseV_Text', rules=[('', 'text', 'm_psV')])

# Axes.
AX_COMMON = {
    'auto': 'DML_21_2_auto', 'axId': 'DML_21_2_axId', 'axPos': 'DML_21_2_axPos', 'baseTimeUnit': 'DML_21_2_baseTimeUnit',
    'crossAx': 'DML_21_2_crossAx', 'crossBetween': 'DML_21_2_crossBetween', 'crosses': 'DML_21_2_crosses',
    'crossesAt': 'DML_21_2_crossesAt', 'delete': 'DML_21_2_delete', 'dispUnits': 'DML_21_2_dispUnits', 'extLst': X,
    'lblAlgn': 'DML_21_2_lblAlgn', 'lblOffset': 'DML_21_2_lblOffset', 'majorGridlines': 'DML_21_2_majorGridlines',
    'majorTickMark': 'DML_21_2_majorTickMark', 'majorTimeUnit': 'DML_21_2_majorTimeUnit',
    'majorUnit': 'DML_21_2_majorUnit', 'minorGridlines': 'DML_21_2_minorGridlines',
    'minorTickMark': 'DML_21_2_minorTickMark', 'minorTimeUnit': 'DML_21_2_minorTimeUnit',
    'minorUnit': 'DML_21_2_minorUnit', 'noMultiLvlLbl': 'DML_21_2_noMultiLvlLbl', 'numFmt': 'DML_21_2_numFmt',
    'scaling': 'DML_21_2_scaling', 'spPr': 'DML_21_2_spPr', 'tickLblPos': 'DML_21_2_tickLblPos',
    'tickLblSkip': 'DML_21_2_tickLblSkip', 'tickMarkSkip': 'DML_21_2_tickMarkSkip', 'title': 'DML_21_2_title',
    'txPr': 'DML_21_2_txPr'}
AX_KIDS = {
    'catAx': ['auto', 'axId', 'axPos', 'crossAx', 'crosses', 'crossesAt', 'delete', 'extLst', 'lblAlgn', 'lblOffset',
              'majorGridlines', 'majorTickMark', 'minorGridlines', 'minorTickMark', 'noMultiLvlLbl', 'numFmt',
              'scaling', 'spPr', 'tickLblPos', 'tickLblSkip', 'tickMarkSkip', 'title', 'txPr'],
    'dateAx': ['auto', 'axId', 'axPos', 'baseTimeUnit', 'crossAx', 'crosses', 'crossesAt', 'delete', 'extLst',
               'lblOffset', 'majorGridlines', 'majorTickMark', 'majorTimeUnit', 'majorUnit', 'minorGridlines',
               'minorTickMark', 'minorTimeUnit', 'minorUnit', 'numFmt', 'scaling', 'spPr', 'tickLblPos', 'title',
               'txPr'],
    'serAx': ['axId', 'axPos', 'crossAx', 'crosses', 'crossesAt', 'delete', 'extLst', 'majorGridlines',
              'majorTickMark', 'minorGridlines', 'minorTickMark', 'numFmt', 'scaling', 'spPr', 'tickLblPos',
              'tickLblSkip', 'tickMarkSkip', 'title', 'txPr'],
    'valAx': ['axId', 'axPos', 'crossAx', 'crossBetween', 'crosses', 'crossesAt', 'delete', 'dispUnits', 'extLst',
              'majorGridlines', 'majorTickMark', 'majorUnit', 'minorGridlines', 'minorTickMark', 'minorUnit', 'numFmt',
              'scaling', 'spPr', 'tickLblPos', 'title', 'txPr']}
for ax, kids in AX_KIDS.items():
    K('DML_21_2_' + ax, 'DML_21_2_Base', ax, kids=[(k, AX_COMMON[k], 'm_p' + k[0].upper() + k[1:]) for k in kids])
K('DML_21_2_scaling', 'DML_21_2_Base', 'scaling',
  kids=[('extLst', X, 'm_pExtLst'), ('logBase', 'DML_21_2_logBase', 'm_pLogBase'), ('max', 'DML_21_2_max', 'm_pMax'),
        ('min', 'DML_21_2_min', 'm_pMin'), ('orientation', 'DML_21_2_orientation', 'm_pOrientation')])
for g in ['majorGridlines', 'minorGridlines']:
    K('DML_21_2_' + g, 'DML_21_2_Base', g, kids=[('spPr', 'DML_21_2_spPr', 'm_pSpPr')])
# Kept whole: a later writer must not lose a custom unit or its label.
K('DML_21_2_dispUnits', 'DML_21_2_Base', 'dispUnits', kids=[('builtInUnit', 'DML_21_2_builtInUnit', 'm_pBuiltInUnit')])
K('DML_21_2_axId', 'DML_21_2_Base', 'axId', 'value', rules=[('val', 'int', 'm_iAxId')])
K('DML_21_2_crossAx', 'DML_21_2_Base', 'crossAx', 'value', rules=[('val', 'uint', 'm_uiCrossAx')])
K('DML_21_2_lblOffset', 'DML_21_2_Base', 'lblOffset', 'value', rules=[('val', 'uint', 'm_uiLblOffset')])
for flag in ['auto', 'delete', 'noMultiLvlLbl']:
    K('DML_21_2_' + flag, 'DML_21_2_Base', flag, 'value', rules=[('val', 'bool', 'm_b' + flag[0].upper() + flag[1:])])
K('DML_21_2_axPos', 'DML_21_2_Base', 'axPos', 'value',
  rules=[('val', 'flags', [('m_bBottom', ['b']), ('m_bTop', ['t']), ('m_bLeft', ['l']), ('m_bRight', [])], 'm_bRight')])
K('DML_21_2_crosses', 'DML_21_2_Base', 'crosses', 'value',
  rules=[('val', 'flags', [('m_bMin', ['min']), ('m_bMax', ['max'])], None)])
K('DML_21_2_crossBetween', 'DML_21_2_Base', 'crossBetween', 'value',
  rules=[('val', 'flags', [('m_bBetween', ['between']), ('m_bMidCat', [])], 'm_bMidCat')])
K('DML_21_2_lblAlgn', 'DML_21_2_Base', 'lblAlgn', 'value',
  rules=[('val', 'flags', [('m_bL', ['l']), ('m_bR', ['r']), ('m_bCtr', [])], 'm_bCtr')])
K('DML_21_2_tickLblPos', 'DML_21_2_Base', 'tickLblPos', 'value',
  rules=[('val', 'flags', [('m_bHigh', ['high']), ('m_bLow', ['low']), ('m_bNextTo', ['nextTo']),
                           ('m_bNone', ['none'])], None)])
for tick in ['majorTickMark', 'minorTickMark']:
    K('DML_21_2_' + tick, 'DML_21_2_Base', tick, 'value',
      rules=[('val', 'flags', [('m_bCross', ['cross']), ('m_bIn', ['in']), ('m_bOut', ['out']), ('m_bNone', [])],
              'm_bNone')])
K('DML_21_2_orientation', 'DML_21_2_Base', 'orientation', 'value',
  rules=[('val', 'flags', [('m_bMaxMin', ['maxMin'])], None)])
K('DML_21_2_baseTimeUnit', 'DML_21_2_Base', 'baseTimeUnit', 'value',
  rules=[('val', 'flags', [('m_bDays', ['days']), ('m_bMonths', ['months']), ('m_bYears', [])], 'm_bYears')])
K('DML_21_2_numFmt', 'DML_21_2_Base', 'numFmt', 'value',
  rules=[('formatCode', 'text', 'm_psFormatCode'), ('sourceLinked', 'attr-bool', 'm_bSourceLinked')])
for opaque in ['crossesAt', 'logBase', 'max', 'min', 'majorUnit', 'minorUnit', 'majorTimeUnit', 'minorTimeUnit',
               'tickLblSkip', 'tickMarkSkip', 'builtInUnit', 'custUnit', 'dispUnitsLbl']:
    K('DML_21_2_' + opaque, 'DML_21_2_Base', opaque, 'opaque')

# Legend, title, text and shape properties.
K('DML_21_2_legend', 'DML_21_2_Base', 'legend',
  kids=[('extLst', X, 'm_pExtLst'), ('layout', 'DML_21_2_layout', 'm_pLayout'),
        ('legendEntry', 'DML_21_2_legendEntry', 'm_pLegendEntry'), ('legendPos', 'DML_21_2_legendPos', 'm_pLegendPos'),
        ('overlay', 'DML_21_2_overlay', 'm_pOverlay'), ('spPr', 'DML_21_2_spPr', 'm_pSpPr'),
        ('txPr', 'DML_21_2_txPr', 'm_pTxPr')])
K('DML_21_2_title', 'DML_21_2_Base', 'title',
  kids=[('extLst', X, 'm_pExtLst'), ('layout', 'DML_21_2_layout', 'm_pLayout'),
        ('overlay', 'DML_21_2_overlay', 'm_pOverlay'), ('spPr', 'DML_21_2_spPr', 'm_pSpPr'),
        ('tx', 'DML_21_2_tx_Chart', 'm_pTx_Chart'), ('txPr', 'DML_21_2_txPr', 'm_pTxPr')])
K('DML_21_2_tx_Chart', 'DML_21_2_Base', 'tx', 'base', parse='ParseTx_Chart',
  kids=[('rich', 'DML_21_2_rich', 'm_pRich'), ('strRef', 'DML_21_2_strRef', 'm_pStrRef')])
K('DML_21_2_rich', 'DML_21_2_Base', 'rich', 'rich')
# Kept whole, as every element: a later writer must not lose effects or
# pattern fills.
K('DML_21_2_txPr', 'DML_21_2_Base', 'txPr',
  kids=[('a:bodyPr', 'DML_21_1_2_1_bodyPr', 'm_pBodyPr'), ('a:lstStyle', 'DML_21_1_2_4_lstStyle', 'm_pLstStyle'),
        ('a:p', 'DML_21_1_2_2_p', 'm_pP')])
K('DML_21_2_spPr', 'DML_21_2_Base', 'spPr',
  kids=[('a:solidFill', 'DML_20_1_8_solidFill', 'm_pSolidFill'), ('a:gradFill', 'DML_20_1_8_gradFill', 'm_pGradFill'),
        ('a:ln', 'DML_20_1_2_2_ln', 'm_pLn'), ('a:noFill', 'DML_20_1_8_noFill', 'm_pNoFill')])
K('DML_21_2_legendPos', 'DML_21_2_Base', 'legendPos', 'value',
  rules=[('val', 'flags', [('m_bBottom', ['b']), ('m_bTop', ['t']), ('m_bLeft', ['l']), ('m_bRight', ['r']),
                           ('m_bTopRight', [])], 'm_bTopRight')])
K('DML_21_2_overlay', 'DML_21_2_Base', 'overlay', 'value', rules=[('val', 'bool', 'm_bOverlay')])
K('DML_21_2_legendEntry', 'DML_21_2_Base', 'legendEntry', 'opaque')

# Layout.
K('DML_21_2_layout', 'DML_21_2_Base', 'layout',
  kids=[('extLst', X, 'm_pExtLst'), ('manualLayout', 'DML_21_2_manualLayout', 'm_pManualLayout')])
LAYOUT = ['h', 'hMode', 'layoutTarget', 'w', 'wMode', 'x', 'xMode', 'y', 'yMode']
K('DML_21_2_manualLayout', 'DML_21_2_Base', 'manualLayout', 'base',
  kids=[('extLst', X, 'm_extLst')] + [(k, 'DML_21_2_' + k, 'm_' + k) for k in LAYOUT])
for k in LAYOUT:
    K('DML_21_2_' + k, 'DML_21_2_Base', k, 'opaque')

# 3-D view, walls and floor.
K('DML_21_2_view3D', 'DML_21_2_Base', 'view3D',
  kids=[('depthPercent', 'DML_21_2_depthPercent', 'm_pDepthPercent'), ('extLst', X, 'm_pExtLst'),
        ('hPercent', 'DML_21_2_hPercent', 'm_pHPercent'), ('perspective', 'DML_21_2_perspective', 'm_pPerspective'),
        ('rAngAx', 'DML_21_2_rAngAx', 'm_pRAngAx'), ('rotX', 'DML_21_2_rotX', 'm_pRotX'),
        ('rotY', 'DML_21_2_rotY', 'm_pRotY')])
WALL = [('extLst', X, 'm_pExtLst'), ('pictureOptions', 'DML_21_2_pictureOptions', 'm_pPictureOptions'),
        ('spPr', 'DML_21_2_spPr', 'm_pSpPr'), ('thickness', 'DML_21_2_thickness', 'm_pThickness')]
K('DrawingMLWallBase', 'DML_21_2_Base', order=[w[2] for w in WALL], fields={w[2]: w[1] for w in WALL})
for wall in ['sideWall', 'backWall']:
    K('DML_21_2_' + wall, 'DrawingMLWallBase', wall, kids=WALL)
K('DML_21_2_floor', 'DML_21_2_Base', 'floor', kids=WALL)
K('DML_21_2_rotX', 'DML_21_2_Base', 'rotX', 'value', rules=[('val', 'int', 'm_iRotX')])
K('DML_21_2_rotY', 'DML_21_2_Base', 'rotY', 'value', rules=[('val', 'int', 'm_iRotY')])
K('DML_21_2_perspective', 'DML_21_2_Base', 'perspective', 'value', rules=[('val', 'uint', 'm_uiPerspective')])
K('DML_21_2_thickness', 'DML_21_2_Base', 'thickness', 'value', rules=[('val', 'uint', 'm_uiThickness')])
K('DML_21_2_rAngAx', 'DML_21_2_Base', 'rAngAx', 'value', rules=[('val', 'bool', 'm_bRAngAx')])
for opaque in ['depthPercent', 'hPercent', 'pictureOptions', 'pictureFormat', 'pictureStackUnit', 'applyToFront',
               'applyToSides', 'applyToEnd']:
    K('DML_21_2_' + opaque, 'DML_21_2_Base', opaque, 'opaque')

# Chart-type options.
K('DML_21_2_barDir', 'DML_21_2_Base', 'barDir', 'value', rules=[('val', 'flags', [('m_bBar', ['bar'])], None)])
K('DML_21_2_grouping_Bar', 'DML_21_2_Base', 'grouping', 'value', parse='ParseGrouping_Bar',
  rules=[('val', 'flags', [('m_bClustered', ['clustered']), ('m_bStacked', ['stacked', 'percentStacked']),
                           ('m_bPercentStacked', ['percentStacked'])], None)])
K('DML_21_2_grouping_', 'DML_21_2_Base', 'grouping', 'value', parse='ParseGrouping_',
  rules=[('val', 'flags', [('m_bStacked', ['stacked']), ('m_bPercentStacked', ['percentStacked'])], None)])
for cls, field, kind in [('gapWidth', 'm_uiGapWidth', 'uint'), ('overlap', 'm_iOverlap', 'int'),
                         ('varyColors', 'm_bVaryColors', 'bool'), ('holeSize', 'm_uiHoleSize', 'uint'),
                         ('firstSliceAng', 'm_uiFirstSliceAng', 'uint'), ('explosion', 'm_uiExplosion', 'uint'),
                         ('secondPieSize', 'm_uiSecondPieSize', 'uint'), ('bubble3D', 'm_bBubble3D', 'bool'),
                         ('bubbleScale', 'm_uiBubbleScale', 'uint'), ('wireframe', 'm_bWireframe', 'bool'),
                         ('smooth', 'm_bSmooth', 'bool'), ('invertIfNegative', 'm_bInvertIfNegative', 'bool')]:
    K('DML_21_2_' + cls, 'DML_21_2_Base', cls, 'value', rules=[('val', kind, field)])
K('DML_21_2_ofPieType', 'DML_21_2_Base', 'ofPieType', 'value', rules=[('val', 'flags', [('m_bBar', ['bar'])], None)])
K('DML_21_2_radarStyle', 'DML_21_2_Base', 'radarStyle', 'value',
  rules=[('val', 'enum', 'm_eRadarStyle', {'filled': 1, 'marker': 2}, 0)])
K('DML_21_2_scatterStyle', 'DML_21_2_Base', 'scatterStyle', 'value',
  rules=[('val', 'enum', 'm_eScatterStyle', {'line': 1, 'lineMarker': 2, 'marker': 3, 'smooth': 4,
                                             'smoothMarker': 5}, 0)])
K('DML_21_2_shape', 'DML_21_2_Base', 'shape', 'value',
  rules=[('val', 'enum', 'm_eShape', {'box': 0, 'cone': 1, 'coneToMax': 2, 'cylinder': 3, 'pyramid': 4}, 5)])
K('DML_21_2_serLines', 'DML_21_2_Base', 'serLines', kids=[('spPr', 'DML_21_2_spPr', 'm_pSpPr')])
K('DML_21_2_bandFmts', 'DML_21_2_Base', 'bandFmts', kids=[('bandFmt', 'DML_21_2_bandFmt', 'm_pBandFmts')])
for opaque in ['gapDepth', 'splitType', 'splitPos', 'custSplit', 'secondPiePt', 'showNegBubbles', 'sizeRepresents',
               'bandFmt']:
    K('DML_21_2_' + opaque, 'DML_21_2_Base', opaque, 'opaque')

# Chart-space settings.
K('DML_21_2_date1904', 'DML_21_2_Base', 'date1904', 'value', rules=[('val', 'bool', 'm_bDate1904')])
K('DML_21_2_lang', 'DML_21_2_Base', 'lang', 'value', rules=[('val', 'text', 'm_psLang')])
K('DML_21_2_roundedCorners', 'DML_21_2_Base', 'roundedCorners', 'value', rules=[('val', 'bool', 'm_bRoundedCorners')])
K('DML_21_2_style', 'DML_21_2_Base', 'style', 'value', rules=[('val', 'uint', 'm_uiStyle')])
K('DML_21_2_externalData', 'DML_21_2_Base', 'externalData',
  rules=[('r:id', 'text', 'm_psId')], kids=[('autoUpdate', 'DML_21_2_autoUpdate', 'm_pAutoUpdate')],
  order=['m_psId', 'm_pAutoUpdate'])
K('DML_21_2_autoUpdate', 'DML_21_2_Base', 'autoUpdate', 'value', rules=[('val', 'bool', 'm_bAutoUpdate')])
K('DML_21_2_dispBlanksAs', 'DML_21_2_Base', 'dispBlanksAs', 'value',
  rules=[('val', 'flags', [('m_bGap', ['gap']), ('m_bSpan', ['span']), ('m_bZero', [])], 'm_bZero')])
for flag in ['plotVisOnly', 'showDLblsOverMax', 'autoTitleDeleted']:
    K('DML_21_2_' + flag, 'DML_21_2_Base', flag, 'value', rules=[('val', 'bool', 'm_b' + flag[0].upper() + flag[1:])])
for opaque in ['clrMapOvr', 'pivotSource', 'protection', 'printSettings', 'pivotFmts', 'dTable', 'extLst']:
    K('DML_21_2_' + opaque, 'DML_21_2_Base', opaque, 'opaque')
K('DML_21_2_userShapes_Ref', 'DML_21_2_Base', 'userShapes', 'opaque', parse='ParseUserShapes_Ref')

# Data labels and series decorations: held in place, read whole.
for opaque in ['trendline', 'dropLines']:
    K('DML_21_2_' + opaque, 'DML_21_2_Base', opaque, 'opaque')

# Data labels: the settings of an element or series and its per-point
# labels, each of which keeps its own format, text properties and switches.
LABEL_SWITCHES = ['showBubbleSize', 'showCatName', 'showLeaderLines', 'showLegendKey', 'showPercent', 'showSerName',
                  'showVal']
LABEL_KIDS = [('delete', 'DML_21_2_delete', 'm_pDelete'), ('dLblPos', 'DML_21_2_dLblPos', 'm_pDLblPos'),
              ('extLst', X, 'm_pExtLst'), ('numFmt', 'DML_21_2_numFmt', 'm_pNumFmt'),
              ('separator', 'DML_21_2_separator', 'm_pSeparator'), ('spPr', 'DML_21_2_spPr', 'm_pSpPr'),
              ('txPr', 'DML_21_2_txPr', 'm_pTxPr')] + [
                  (k, 'DML_21_2_' + k, 'm_p' + k[0].upper() + k[1:]) for k in LABEL_SWITCHES]
K('DML_21_2_dLbls', 'DML_21_2_Base', 'dLbls',
  kids=LABEL_KIDS + [('dLbl', 'DML_21_2_dLbl', 'm_pDLbls'), ('leaderLines', 'DML_21_2_leaderLines', 'm_pLeaderLines')],
  lists={'m_pDLbls': 'DML_21_2_dLbl'})
K('DML_21_2_dLbl', 'DML_21_2_Base', 'dLbl',
  kids=[('idx', 'DML_21_2_idx', 'm_idx'), ('layout', 'DML_21_2_layout', 'm_pLayout'),
        ('tx', 'DML_21_2_tx_Chart', 'm_pTx_Chart')] + LABEL_KIDS)
for switch in LABEL_SWITCHES:
    K('DML_21_2_' + switch, 'DML_21_2_Base', switch, 'value',
      rules=[('val', 'bool', 'm_b' + switch[0].upper() + switch[1:])])
K('DML_21_2_dLblPos', 'DML_21_2_Base', 'dLblPos', 'opaque')
K('DML_21_2_separator', 'DML_21_2_Base', 'separator', 'text', rules=[('', 'text', 'm_psSeparator')])
K('DML_21_2_leaderLines', 'DML_21_2_Base', 'leaderLines', 'opaque')

# Series decorations read by the chart painters: markers, data points,
# error bars with their cached amounts, up-down bars and high-low lines.
K('DML_21_2_marker', 'DML_21_2_Base', 'marker',
  kids=[('extLst', X, 'm_pExtLst'), ('size', 'DML_21_2_size', 'm_pSize'), ('spPr', 'DML_21_2_spPr', 'm_pSpPr'),
        ('symbol', 'DML_21_2_symbol', 'm_pSymbol')])
K('DML_21_2_symbol', 'DML_21_2_Base', 'symbol', 'value',
  rules=[('val', 'enum', 'm_eMarkerStyle', {'circle': 1, 'dash': 2, 'diamond': 3, 'dot': 4, 'picture': 5, 'plus': 6,
                                            'square': 7, 'star': 8, 'triangle': 9, 'x': 10}, 0)])
K('DML_21_2_size', 'DML_21_2_Base', 'size', 'value', rules=[('val', 'uint', 'm_uiSize')])
K('DML_21_2_marker_Show', 'DML_21_2_Base', 'marker', 'value', parse='ParseMarker_Show',
  rules=[('val', 'bool', 'm_bMarker_Show')])
K('DML_21_2_dPt', 'DML_21_2_Base', 'dPt', 'base',
  kids=[('bubble3D', 'DML_21_2_bubble3D', 'm_bubble3D'), ('explosion', 'DML_21_2_explosion', 'm_explosion'),
        ('extLst', X, 'm_extLst'), ('idx', 'DML_21_2_idx', 'm_idx'),
        ('invertIfNegative', 'DML_21_2_invertIfNegative', 'm_invertIfNegative'),
        ('marker', 'DML_21_2_marker', 'm_marker'), ('pictureOptions', 'DML_21_2_pictureOptions', 'm_pictureOptions'),
        ('spPr', 'DML_21_2_spPr', 'm_spPr')])
K('DML_21_2_errBars', 'DML_21_2_Base', 'errBars',
  kids=[('plus', 'DML_21_2_plus', 'm_pPlus'), ('minus', 'DML_21_2_minus', 'm_pMinus')])
for amount in ['plus', 'minus']:
    K('DML_21_2_' + amount, 'DML_21_2_Base', amount, kids=[('numRef', 'DML_21_2_numRef', 'm_pNumRef')])
K('DML_21_2_upDownBars', 'DML_21_2_Base', 'upDownBars',
  kids=[('downBars', 'DML_21_2_downBars', 'm_pDownBars'), ('extLst', X, 'm_pExtLst'),
        ('gapWidth', 'DML_21_2_gapWidth', 'm_pGapWidth'), ('upBars', 'DML_21_2_upBars', 'm_pUpBars')])
for lines in ['upBars', 'downBars', 'hiLowLines']:
    K('DML_21_2_' + lines, 'DML_21_2_Base', lines, kids=[('spPr', 'DML_21_2_spPr', 'm_pSpPr')])

CHART_BY_NAME = {}
# The fields that hold every occurrence of their child, in document order.
CHART_LISTS = ('m_pPts', 'm_pPts_', 'm_pLvls', 'm_pDPts', 'm_pAxIds', 'm_pSers', 'm_pCharts', 'm_pAxes', 'm_pSerLines_',
               'm_pBandFmts')


def chart_fields(cls):
    """The class's own fields, in declaration order: (field, kind, type)
    with kind scalar, single or list."""
    inherited = set()
    base = CHART_BY_NAME.get(cls['base'])
    while base:
        inherited |= set(f for f, _, _ in chart_fields(base))
        base = CHART_BY_NAME.get(base['base'])
    fields = {}
    for rule in cls['rules']:
        kind = rule[1]
        if kind == 'flags':
            for flag, _ in rule[2]:
                fields[flag] = ('scalar', 'bool')
        elif kind in ('bool', 'attr-bool'):
            fields[rule[2]] = ('scalar', 'bool')
        elif kind == 'uint':
            fields[rule[2]] = ('scalar', 'uint32_t')
        elif kind in ('int', 'enum'):
            fields[rule[2]] = ('scalar', 'int32_t')
        elif kind == 'text':
            fields[rule[2]] = ('scalar', 'RefPtr<String>')
    lists = cls['opts'].get('lists', {})
    for field, spec in cls['opts'].get('fields', {}).items():
        if isinstance(spec, tuple):
            fields[field] = ('list', spec[1])
        else:
            fields[field] = ('single', spec)
    for kid in cls['kids']:
        field = kid[2]
        if field in fields or field in inherited:
            continue
        if field in lists or field in CHART_LISTS:
            fields[field] = ('list', lists.get(field, kid[1]))
        else:
            fields[field] = ('single', kid[1])
    order = list(cls['order'] or [])
    rest = [f for f in fields if f not in order]
    ordered = [f for f in order if f in fields] + rest if cls['order'] is not None else list(fields)
    return [(f, fields[f][0], fields[f][1]) for f in ordered]


def chart_all_fields(cls):
    """Every field of the chain, bases first, for the dump."""
    chain = []
    c = cls
    while c:
        chain.insert(0, c)
        c = CHART_BY_NAME.get(c['base'])
    out = []
    for c in chain:
        out += chart_fields(c)
    return out


def chart_field_type(cls, field):
    c = cls
    while c:
        for f, kind, t in chart_fields(c):
            if f == field:
                return kind, t
        c = CHART_BY_NAME.get(c['base'])
    sys.exit(f'{cls["name"]}: no field {field}')


def chart_parse_name(cls):
    return cls['opts'].get('parse') or 'Parse' + cap(cls['local'])


PATTERNS = {'walk': 'kWalk', 'base': 'kBaseWalk', 'opaque': 'kOpaque', 'value': 'kValue', 'text': 'kText',
            'first': 'kFirstChild', 'rich': 'kRich'}


def chart_declare(cls, out):
    name, base = cls['name'], cls['base']
    out.append(f"class {name} : public {base} {{\npublic:\n")
    if cls['local']:
        out.append(f"    static Ref<{name}> {chart_parse_name(cls)}(XMLTag* element, Object* context);\n")
        out.append(f"    static Ref<OpenXMLBase> Make(XMLTag* element);\n")
        out.append(f"    // Built in code: every field at its default.\n")
        out.append(f"    static Ref<{name}> Create() {{ return adoptRef(new {name}(nullptr)); }}\n")
        out.append(f"    const DML_21_2_Class& ChartClass() const override;\n")
        out.append(f"    static const DML_21_2_Class& ChartClassOf();\n")
    if cls['opts'].get('root'):
        out.append("    // Made over the document's root element and parsed; the chart space\n"
                   "    // holds the document, so its kept tags outlive every other holder. A\n"
                   "    // null document gives null.\n")
        out.append(f"    static RefPtr<{name}> ParseChartSpace(XMLDocument* document, Object* context);\n")
        out.append("    XMLDocument* GetXMLDocument() const noexcept { return m_pXMLDocument.get(); }\n")
        out.append("    RefPtr<XMLDocument> m_pXMLDocument;\n")
        out.append("    // A new chart part written from the tree (ChartElementWriters.cpp):\n"
                   "    // the declaration, the root with its namespaces and the children\n"
                   "    // that have writers. Each call gives a document of its own.\n")
        out.append("    Ref<XMLDocument> CreateXMLDocument();\n")
    out.append(f"    ~{name}() override;\n")
    for field, kind, t in chart_fields(cls):
        if kind == 'scalar':
            initial = {'bool': ' = false', 'uint32_t': ' = 0', 'int32_t': ' = 0'}.get(t, '')
            out.append(f"    {t} {field}{initial};\n")
        elif kind == 'list':
            out.append(f"    std::vector<Ref<{t}>> {field};\n")
        else:
            out.append(f"    RefPtr<{t}> {field};\n")
    for kind, field, note in cls['opts'].get('extra', ()):
        initial = ' = false' if kind == 'bool' else ''
        out.append(f"    // {cap(note)}.\n    {kind} {field}{initial};\n")
    if name == 'DML_21_2_rich':
        out.append("    // The text of every run and field, paragraphs joined by U+000D.\n")
        out.append("    Ref<String> GetString() const;\n")
        out.append("    Ref<A4_1_CT_TextBody> m_pCT_TextBody;\n")
    out.append("\nprotected:\n")
    if name == 'DML_21_2_rich':
        out.append(f"    explicit {name}(XMLTag* element);\n")
    else:
        out.append(f"    explicit {name}(XMLTag* element) : {base}(element) {{ }}\n")
    out.append("};\n\n")


def cpp_str(text):
    return 'u"' + text + '"'


def chart_define(cls, out):
    name = cls['name']
    out.append(f"// ---- {name}\n\n{name}::~{name}() = default;\n\n")
    if not cls['local']:
        return
    if name == 'DML_21_2_rich':
        out.append(f"{name}::{name}(XMLTag* element) : DML_21_2_Base(element), "
                   "m_pCT_TextBody(A4_1_CT_TextBody::Create()) { }\n\n")
    out.append(f"Ref<OpenXMLBase> {name}::Make(XMLTag* element)\n{{\n    return adoptRef(new {name}(element));\n}}\n\n")
    out.append(f"Ref<{name}> {name}::{chart_parse_name(cls)}(XMLTag* element, Object* context)\n{{\n"
               f"    Ref<{name}> object = adoptRef(new {name}(element));\n"
               "    DrawingMLBase::ParseElement(*object, context);\n    return object;\n}\n\n")
    if cls['opts'].get('root'):
        out.append(f"RefPtr<{name}> {name}::ParseChartSpace(XMLDocument* document, Object* context)\n{{\n"
                   "    if (!document)\n        return nullptr;\n"
                   f"    Ref<{name}> object = adoptRef(new {name}(document->GetRootTag()));\n"
                   "    object->m_pXMLDocument = document;\n"
                   "    DrawingMLBase::ParseElement(*object, context);\n    return object;\n}\n\n")
    # Children, sorted by local name for the lookup.
    kids = sorted(cls['kids'], key=lambda k: k[0].split(':')[-1])
    if kids:
        out.append(f"static const DML_21_2_ChildField k{name}Children[] = {{\n")
        for kid in kids:
            local = kid[0].split(':')[-1]
            field = kid[2]
            kind, t = chart_field_type(cls, field)
            child = kid[1]
            if kind == 'list':
                store = (f"[](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {{ static_cast<{name}&>(o).{field}.push_back("
                         f"adoptRef(static_cast<{t}*>(static_cast<{child}*>(v.leakRef())))); }}")
            else:
                store = (f"[](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {{ static_cast<{name}&>(o).{field} = "
                         f"adoptRef(static_cast<{child}*>(v.leakRef())); }}")
            ns = 'true' if kid[0].startswith('a:') else 'false'
            out.append(f"    {{ {cpp_str('' if local == '*' else local)}, {ns}, &{child}::Make,\n        {store} }},\n")
        out.append("};\n\n")
    rules = cls['rules']
    reader = 'nullptr'
    if rules:
        reader = f"Read{name}"
        out.append(f"static void {reader}(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)\n{{\n"
                   f"    auto& o = static_cast<{name}&>(base);\n    (void)context;\n")
        for rule in rules:
            attr, kind = rule[0], rule[1]
            if attr == '':
                get = "DML_21_2_Values::Text(tag)"
            elif attr.startswith('r:'):
                get = f"DML_21_2_Values::RelationshipAttribute(tag, {cpp_str(attr[2:])}, context)"
            else:
                get = f"DML_21_2_Values::Attribute(tag, {cpp_str(attr)})"
            if kind == 'text':
                out.append(f"    o.{rule[2]} = {get};\n")
            elif kind == 'bool':
                out.append(f"    o.{rule[2]} = DML_21_2_Values::Boolean(tag, {get}.get());\n")
            elif kind == 'attr-bool':
                out.append(f"    o.{rule[2]} = OpenXMLHelper::BoolFromString({get}.get());\n")
            elif kind == 'uint':
                out.append(f"    o.{rule[2]} = static_cast<uint32_t>(DML_21_2_Values::Integer({get}.get()));\n")
            elif kind == 'int':
                out.append(f"    o.{rule[2]} = DML_21_2_Values::Integer({get}.get());\n")
            elif kind == 'enum':
                out.append(f"    {{\n        RefPtr<String> v = {get};\n        o.{rule[2]} = {rule[4]};\n")
                for text, number in rule[3].items():
                    out.append(f"        if (v && v->View() == {cpp_str(text)})\n            o.{rule[2]} = {number};\n")
                out.append("    }\n")
            elif kind == 'flags':
                out.append(f"    {{\n        RefPtr<String> v = {get};\n        bool any = false;\n")
                for flag, texts in rule[2]:
                    for text in texts:
                        out.append(f"        if (v && v->View() == {cpp_str(text)})\n"
                                   f"            o.{flag} = any = true;\n")
                if rule[3]:
                    out.append(f"        if (!any)\n            o.{rule[3]} = true;\n")
                else:
                    out.append("        (void)any;\n")
                out.append("    }\n")
        out.append("}\n\n")
    # The dump: every field of the chain in declaration order.
    out.append(f"static void Dump{name}(const OpenXMLBase& base, DML_21_2_DumpLine& line)\n{{\n"
               f"    const auto& o = static_cast<const {name}&>(base);\n    (void)o;\n    (void)line;\n")
    for field, kind, t in chart_all_fields(cls):
        if kind == 'scalar':
            method = {'bool': 'Flag', 'uint32_t': 'Unsigned', 'int32_t': 'Signed'}.get(t, 'Text')
            value = f"o.{field}.get()" if method == 'Text' else f"o.{field}"
            out.append(f"    line.{method}(\"{field}\", {value});\n")
        elif kind == 'list':
            out.append(f"    for (const auto& item : o.{field})\n        line.Child(item.get());\n")
        else:
            out.append(f"    line.Child(o.{field}.get());\n")
    out.append("}\n\n")
    k = f"k{name}Children, std::size(k{name}Children)" if kids else "nullptr, 0"
    out.append(f"const DML_21_2_Class& {name}::ChartClassOf()\n{{\n"
               f"    static const DML_21_2_Class kClass {{ \"{cls['local']}\", DML_21_2_Pattern::{PATTERNS[cls['pattern']]}, "
               f"{k}, {reader}, &Dump{name} }};\n    return kClass;\n}}\n\n")
    out.append(f"const DML_21_2_Class& {name}::ChartClass() const\n{{\n    return ChartClassOf();\n}}\n\n")


def chart_chapter():
    for cls in CHART:
        CHART_BY_NAME[cls['name']] = cls
    ordered = []
    done = {'DML_21_2_Base'}
    pending = list(CHART)
    while pending:
        rest = []
        for c in pending:
            if c['base'] in done:
                ordered.append(c)
                done.add(c['name'])
            else:
                rest.append(c)
        if len(rest) == len(pending):
            sys.exit('unresolved chart bases: ' + ', '.join(c['name'] for c in rest))
        pending = rest
    h = ['#pragma once\n\n', HEADER_NOTE, "// The chart-part element classes: one class per element of a chart part,\n",
         "// read by the chart walk (Engine/OpenXML/Chart/ChartElementWalk.h) from\n",
         "// each class's descriptor. Children are matched on namespace URI and local\n",
         "// name; a repeated single child leaves the last; what a class does not\n",
         "// name is kept.\n\n",
         '#include "Engine/Base/XML/XMLDocument.h"\n#include "Engine/OpenXML/A4_1_CT_TextBody.h"\n',
         '#include "Engine/OpenXML/Chart/ChartElementWalk.h"\n#include "Engine/OpenXML/OpenXML_20_1.h"\n',
         '#include "Engine/OpenXML/OpenXML_21_1.h"\n\n#include <vector>\n\nnamespace kelmo {\n\n']
    for cls in ordered:
        h.append(f"class {cls['name']};\n")
    h.append('\n')
    for cls in ordered:
        decl = []
        chart_declare(cls, decl)
        h.append(''.join(decl))
    h.append('} // namespace kelmo\n')
    cpp = ['#include "Engine/OpenXML/Chart/OpenXML_21_2.h"\n\n', HEADER_NOTE,
           '#include "Engine/OpenXML/OpenXMLHelper.h"\n\n#include <iterator>\n\nnamespace kelmo {\n\n']
    for cls in ordered:
        chart_define(cls, cpp)
    cpp.append('} // namespace kelmo\n')
    write('Engine/OpenXML/Chart/OpenXML_21_2.h', ''.join(h))
    write('Engine/OpenXML/Chart/OpenXML_21_2.cpp', ''.join(cpp))


BY_NAME = {}


def declaring_class(cls, field):
    found = None
    while cls:
        if any(kid_field(cls, kid) == field for kid in cls['kids']):
            found = cls
        cls = BY_NAME.get(cls['base'])
    return found


def defers(cls, kid):
    # A single typed child of the main chapter waits to be typed until a
    # reader takes it from its field (DrawingMLChild).
    field = kid_field(cls, kid)
    owner = declaring_class(cls, field)
    return owner['name'] in DEFERRING and not is_list(field, owner) and not is_plain(kid)


def inherited_fields(cls):
    fields = []
    base = BY_NAME.get(cls['base'])
    while base:
        fields += [kid_field(base, kid) for kid in base['kids']]
        base = BY_NAME.get(base['base'])
    return fields


def declare(cls, out):
    name, base = cls['name'], cls['base']
    out.append(f"class {name} : public {base} {{\npublic:\n")
    if cls['local']:
        out.append(f"    // Made over the element and parsed; owned by the caller.\n")
        if cls['opts'].get('shallow'):
            out.append(f"    // shallow: the objects it holds are made over their tags, unparsed.\n")
            out.append(f"    static Ref<{name}> {parse_name(cls)}(XMLTag* element, Object* context, bool shallow);\n")
        else:
            out.append(f"    static Ref<{name}> {parse_name(cls)}(XMLTag* element, Object* context);\n")
        out.append(f"    static Ref<OpenXMLBase> Make(XMLTag* element);\n")
    root = cls['opts'].get('root')
    if root:
        share = cls['opts'].get('share')
        out.append(f"    // Made over the document's root element, whatever its name, and parsed;\n")
        if share:
            out.append(f"    // the object holds a reference of its own to the document. A document\n")
        else:
            out.append(f"    // the object takes the document over. A document\n")
        out.append(f"    // without a root gives an empty object; a null document gives null.\n")
        out.append(f"    static RefPtr<{name}> {root}(XMLDocument* document, Object* context);\n")
        out.append(f"    XMLDocument* GetXMLDocument() const noexcept {{ return m_pXMLDocument.get(); }}\n")
        out.append(f"    XMLTag* GetRootTag() const noexcept {{ return m_pXMLTag; }}\n")
        out.append(f"    RefPtr<XMLDocument> m_pXMLDocument;\n")
    out.append(f"    ~{name}() override;\n")
    out.append(f"    const DrawingMLClass& Class() const override;\n")
    if cls['opts'].get('writer'):
        out.append(f"    void CreateXMLTag(XMLTag& parent) override;\n")
    for line in cls['opts'].get('declares', ()):
        out.append(f"    {line}\n")
    if cls['opts'].get('own'):
        out.append(f"    // Its own reading of the element (see {cls['opts']['own']}).\n")
        out.append(f"    void Parse(Object* context) override;\n")
    if cls['opts'].get('getters'):
        out.append("    // The flags as booleans: false for absent, \"0\", and \"no\", \"false\",\n")
        out.append("    // \"f\", \"off\" in any case; true otherwise.\n")
        for attr in cls['attrs']:
            if attr != 'rtl':
                out.append(f"    bool Get{cap(attr)}() const;\n")
    for attr in cls['attrs']:
        out.append(f"    RefPtr<String> {attr_field(attr, cls)};\n")
    for kind, field, initial, note in cls['opts'].get('extra', ()):
        out.append(f"    // {cap(note)}.\n    {kind} {field} = {initial};\n")
    if cls['name'] == 'DML_20_1_2_3_srgbClr':
        out.append("    // The colour as 0xRRGGBBAA, alpha full; 0 until a \"val\" is read.\n")
        out.append("    uint32_t m_rgbaColor = 0;\n")
    # A field a base declares (a statement's list) is filled, not declared.
    seen = set(inherited_fields(cls))
    for kid in cls['kids']:
        field = kid_field(cls, kid)
        if field in seen:
            continue
        seen.add(field)
        if is_list(field, cls):
            out.append(f"    std::vector<Ref<{list_type(cls, kid)}>> {field};\n")
        elif defers(cls, kid):
            out.append(f"    DrawingMLChild<{kid[1]}> {field};\n")
        else:
            out.append(f"    RefPtr<{kid[1]}> {field};\n")
    out.append("\nprotected:\n")
    tag_name = cls['opts'].get('tagName')
    if tag_name:
        out.append(f"    explicit {name}(XMLTag* element) : {base}(element, u\"{tag_name}\") {{ }}\n")
    elif cls['opts'].get('outOfLine'):
        # A field of a class the header only names: its destructor is
        # instantiated where the class is complete.
        out.append(f"    explicit {name}(XMLTag* element, const char16_t* tagName = nullptr);\n")
    else:
        out.append(f"    explicit {name}(XMLTag* element, const char16_t* tagName = nullptr) : {base}(element, tagName) {{ }}\n")
    out.append("};\n\n")


def define(cls, out, known):
    name = cls['name']
    base = cls['base']
    out.append(f"// ---- {name}\n\n")
    out.append(f"{name}::~{name}() = default;\n\n")
    if cls['opts'].get('outOfLine'):
        out.append(f"{name}::{name}(XMLTag* element, const char16_t* tagName) : {base}(element, tagName) {{ }}\n\n")
    if cls['local']:
        out.append(f"Ref<OpenXMLBase> {name}::Make(XMLTag* element)\n{{\n    return adoptRef(new {name}(element));\n}}\n\n")
        shallow = cls['opts'].get('shallow')
        out.append(f"Ref<{name}> {name}::{parse_name(cls)}(XMLTag* element, Object* context{', bool shallow' if shallow else ''})\n{{\n")
        out.append(f"    Ref<{name}> object = adoptRef(new {name}(element));\n")
        if shallow:
            out.append("    object->m_bShallow = shallow;\n")
        out.append(f"    DrawingMLBase::ParseElement(*object, context);\n    return object;\n}}\n\n")
    root = cls['opts'].get('root')
    if root:
        out.append(f"RefPtr<{name}> {name}::{root}(XMLDocument* document, Object* context)\n{{\n")
        out.append("    if (!document)\n        return nullptr;\n")
        out.append(f"    Ref<{name}> object = adoptRef(new {name}(document->GetRootTag()));\n")
        out.append("    object->m_pXMLDocument = document;\n")
        out.append("    DrawingMLBase::ParseElement(*object, context);\n    return object;\n}\n\n")
    attrs = cls['attrs']
    kids = cls['kids']
    if attrs:
        out.append(f"static const DrawingMLAttributeField k{name}Attributes[] = {{\n")
        for attr in attrs:
            ns = 'DrawingMLVocabulary::kRelationships' if attr.startswith('r:') else 'DrawingMLVocabulary::kNone'
            local = attr.split(':')[-1]
            out.append(f"    {{ u\"{local}\", \"{attr}\", {ns}, static_cast<RefPtr<String> OpenXMLBase::*>(&{name}::{attr_field(attr, cls)}) }},\n")
        out.append("};\n\n")
    if kids:
        out.append(f"static const DrawingMLChildField k{name}Children[] = {{\n")
        for kid in kids:
            field = kid_field(cls, kid)
            child = kid[1]
            if is_list(field, cls):
                element = list_type(cls, kid)
                store = (f"[](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {{ static_cast<{name}&>(o).{field}.push_back("
                         f"adoptRef(static_cast<{element}*>(v.leakRef()))); }}")
                get = (f"[](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {{ const auto& l = "
                       f"static_cast<const {name}&>(o).{field}; return i < l.size() ? l[i].get() : nullptr; }}")
            else:
                store = (f"[](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {{ static_cast<{name}&>(o).{field} = "
                         f"adoptRef(static_cast<{child}*>(v.leakRef())); }}")
                get = (f"[](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {{ return i ? nullptr : "
                       f"static_cast<const {name}&>(o).{field}.get(); }}")
            make = '&DrawingMLBase::MakePlain' if is_plain(kid) else f"&{child}::Make"
            plain = 'true' if is_plain(kid) else 'false'
            deferred = ', true' if defers(cls, kid) else ''
            out.append(f"    {{ u\"{kid_local(kid)}\", {make},\n        {store},\n        {get}, {kid_vocabulary(kid)}, {plain}{deferred} }},\n")
        out.append("};\n\n")
    hook = cls['opts'].get('hook')
    base_class = 'nullptr' if base in CHAPTER_BASES else f"&{base}::ClassOf()"
    direct = 'true' if cls['opts'].get('direct') else 'false'
    out.append(f"const DrawingMLClass& {name}::Class() const\n{{\n    return ClassOf();\n}}\n\n")
    out.append(f"const DrawingMLClass& {name}::ClassOf()\n{{\n")
    a = f"k{name}Attributes, std::size(k{name}Attributes)" if attrs else "nullptr, 0"
    k = f"k{name}Children, std::size(k{name}Children)" if kids else "nullptr, 0"
    out.append(f"    static const DrawingMLClass kClass {{ \"{name}\", {base_class}, {a}, {k}, {hook if hook else 'nullptr'}, {direct} }};\n")
    out.append("    return kClass;\n}\n\n")
    if cls['opts'].get('writer'):
        out.append(f"void {name}::CreateXMLTag(XMLTag& parent)\n{{\n    {cls['opts']['writer']}(*this, parent);\n}}\n\n")
    if cls['opts'].get('own'):
        out.append(f"void {name}::Parse(Object* context)\n{{\n    {cls['opts']['own']}(*this, context);\n}}\n\n")
    if cls['opts'].get('getters'):
        for attr in cls['attrs']:
            if attr != 'rtl':
                out.append(f"bool {name}::Get{cap(attr)}() const\n{{\n"
                           f"    return OpenXMLHelper::BoolFromString({attr_field(attr, cls)}.get());\n}}\n\n")


def order(classes):
    # Bases before the classes that derive from them.
    done, result = set(CHAPTER_BASES), []
    pending = list(classes)
    while pending:
        rest = []
        for cls in pending:
            if cls['base'] in done:
                result.append(cls)
                done.add(cls['name'])
            else:
                rest.append(cls)
        if len(rest) == len(pending):
            sys.exit('unresolved bases: ' + ', '.join(c['name'] for c in rest))
        pending = rest
    return result


def add_class_of(out_decl):
    return out_decl.replace("    const DrawingMLClass& Class() const override;\n",
                            "    const DrawingMLClass& Class() const override;\n    static const DrawingMLClass& ClassOf();\n")


WRITTEN = []


def write(path, text):
    with open(path, 'w') as handle:
        handle.write(text)
    WRITTEN.append(path)


def chapter(file_base, title, classes, includes, extra_cpp_includes=(), externs=()):
    ordered = order(classes)
    for cls in ordered:
        BY_NAME[cls['name']] = cls
    h = ['#pragma once\n\n', HEADER_NOTE, f"// {title}\n//\n",
         "// Each class views one element: attribute fields are owned texts (quotes\n",
         "// removed, references decoded), child fields own the child's object (a\n",
         "// repeated child leaves the last), lists keep document order. What no\n",
         "// class of the chain takes is held in the base's unrecognised lists.\n\n"]
    for inc in includes:
        h.append(f'#include "{inc}"\n')
    h.append('\n#include <vector>\n\nnamespace kelmo {\n\n')
    for cls in ordered:
        h.append(f"class {cls['name']};\n")
    for name in externs:
        h.append(f"class {name};\n")
    h.append('\n')
    for cls in ordered:
        decl = []
        declare(cls, decl)
        h.append(add_class_of(''.join(decl)))
    h.append('} // namespace kelmo\n')
    cpp = [f'#include "Engine/OpenXML/{file_base}.h"\n\n', HEADER_NOTE]
    for inc in extra_cpp_includes:
        cpp.append(f'#include "{inc}"\n')
    cpp.append('\n#include <iterator>\n\nnamespace kelmo {\n\n')
    for cls in ordered:
        define(cls, cpp, None)
    cpp.append('} // namespace kelmo\n')
    write(f'Engine/OpenXML/{file_base}.h', ''.join(h))
    write(f'Engine/OpenXML/{file_base}.cpp', ''.join(cpp))


def groups():
    h = ['#pragma once\n\n', HEADER_NOTE,
         "// The schemas' element groups: companions with no element of their own.\n",
         "// Each takes nothing (ParseSubTag answers false) and writes nothing.\n\n",
         '#include "Engine/OpenXML/OpenXML_ComplexTypes.h"\n\nnamespace kelmo {\n\n']
    for g in ELEMENT_GROUPS:
        h.append(f"class {g} : public EG_Base {{\npublic:\n    static Ref<{g}> Create() {{ return adoptRef(new {g}()); }}\n"
                 f"    bool ParseSubTag(XMLTag& element, Object* context) override {{ return EG_Base::ParseSubTag(element, context); }}\n"
                 f"    void AddSubTags(XMLTag&) override {{ }}\n    const char* GroupName() const override {{ return \"{g}\"; }}\n}};\n\n")
    h.append('} // namespace kelmo\n')
    write('Engine/OpenXML/ElementGroups.h', ''.join(h))
    write('Engine/OpenXML/ElementGroups.cpp', '#include "Engine/OpenXML/ElementGroups.h"\n\n' + HEADER_NOTE
          + '\nnamespace kelmo {\n\nconst char* const kElementGroupNames[] = {\n'
          + ''.join(f'    "{g}",\n' for g in ELEMENT_GROUPS) + '};\n\n'
          + 'Ref<EG_Base> CreateElementGroup(size_t index)\n{\n    switch (index) {\n'
          + ''.join(f'    case {i}:\n        return {g}::Create();\n' for i, g in enumerate(ELEMENT_GROUPS))
          + '    }\n    return EG_Base::Create();\n}\n\nsize_t ElementGroupCount()\n{\n'
          + f'    return {len(ELEMENT_GROUPS)};\n}}\n\n}} // namespace kelmo\n')
    h = ['#pragma once\n\n', HEADER_NOTE,
         "// The schemas' attribute groups: companions with no element of their own.\n",
         "// Each takes nothing (ParseAttribute answers false) and writes nothing.\n\n",
         '#include "Engine/OpenXML/OpenXML_ComplexTypes.h"\n\nnamespace kelmo {\n\n']
    for g in ATTRIBUTE_GROUPS:
        h.append(f"class {g} : public AG_Base {{\npublic:\n    static Ref<{g}> Create() {{ return adoptRef(new {g}()); }}\n"
                 f"    bool ParseAttribute(XMLAttribute& attribute, Object* context) override {{ return AG_Base::ParseAttribute(attribute, context); }}\n"
                 f"    void AddAttributes(XMLTag&) override {{ }}\n    const char* GroupName() const override {{ return \"{g}\"; }}\n}};\n\n")
    h.append('} // namespace kelmo\n')
    write('Engine/OpenXML/AttributeGroups.h', ''.join(h))
    write('Engine/OpenXML/AttributeGroups.cpp', '#include "Engine/OpenXML/AttributeGroups.h"\n\n' + HEADER_NOTE
          + '\nnamespace kelmo {\n\n'
          + 'Ref<AG_Base> CreateAttributeGroup(size_t index)\n{\n    switch (index) {\n'
          + ''.join(f'    case {i}:\n        return {g}::Create();\n' for i, g in enumerate(ATTRIBUTE_GROUPS))
          + '    }\n    return AG_Base::Create();\n}\n\nsize_t AttributeGroupCount()\n{\n'
          + f'    return {len(ATTRIBUTE_GROUPS)};\n}}\n\n}} // namespace kelmo\n')


DEFERRING = {cls['name'] for cls in CLASSES}


def main():
    if not os.path.isdir('Engine/OpenXML'):
        sys.exit('run from the repository root')
    chapter('OpenXML_20_1', 'DrawingML main: shape properties, colours, fills, effects, lines, geometry, 3-D, '
            'transforms and media; table styles.', CLASSES, ['Engine/Base/XML/XMLDocument.h', 'Engine/OpenXML/OpenXML_20.h'],
            ['Engine/OpenXML/OpenXML_20_1_Hooks.h', 'Engine/OpenXML/OpenXML_21_1.h'], ['DML_21_1_3_cell3D'])
    chapter('OpenXML_21_1', 'DrawingML text, list styles and tables.', TEXT,
            ['Engine/OpenXML/OpenXML_20_1.h'], ['Engine/OpenXML/OpenXML_21_1_Hooks.h', 'Engine/OpenXML/OpenXMLHelper.h'])
    chapter('OpenXML_20_2', 'The picture schema: shells that take nothing of their own.', PICTURE,
            ['Engine/OpenXML/OpenXML_20.h'])
    chapter('OpenXML_21_4', 'Diagrams: the data model, layout, style and colours definitions. A direct\n'
            '// walk keeps only the names of its tables; the part roots own their documents.', DGM,
            ['Engine/Base/XML/XMLDocument.h', 'Engine/OpenXML/OpenXML_20_1.h'], ['Engine/OpenXML/OpenXML_20_1_Hooks.h'])
    chapter('OpenXML_20_5', 'The worksheet drawing part: its anchors, markers and the objects they\n'
            '// hold. Every class walks directly, keeping nothing unrecognised.', SML,
            ['Engine/OpenXML/OpenXML_21_1.h'], ['Engine/OpenXML/OpenXML_20_5_Hooks.h', 'Engine/OpenXML/OpenXML_21_1_Hooks.h'])
    chapter('OpenXML_20_4', 'The word-processing drawing anchors: "wp:inline", "wp:anchor" and what\n'
            '// they hold down to the graphic. Direct walks: only an anchor keeps what it\n'
            '// does not name, among its unrecognised children.', WML,
            ['Engine/OpenXML/OpenXML_21_1.h'], ['Engine/OpenXML/OpenXML_20_4_Hooks.h'])
    chapter('OpenXML_20_3', 'The locked canvas: a shell that takes nothing of its own.', CANVAS,
            ['Engine/OpenXML/OpenXML_20.h'])
    groups()
    chart_chapter()
    # The house format, so the format check passes on what was written.
    subprocess.run(['clang-format', '-i'] + WRITTEN, check=True)


if __name__ == '__main__':
    main()
