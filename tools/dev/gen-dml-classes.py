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


BY_NAME = {}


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
            out.append(f"    {{ u\"{kid_local(kid)}\", {make},\n        {store},\n        {get}, {kid_vocabulary(kid)}, {plain} }},\n")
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
    # The house format, so the format check passes on what was written.
    subprocess.run(['clang-format', '-i'] + WRITTEN, check=True)


if __name__ == '__main__':
    main()
