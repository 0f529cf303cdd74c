#!/usr/bin/env python3
"""Writes a toolbar style file by hand, from the documented key order, with every value form the
reader must take: colour identifiers, "$" hex (short and long), decimal, lower-case keys, quoted
and bare face names. Also writes expected.txt: key=decimal value for each colour and integer key.
Usage: write_style_file.py FOLDER"""
import sys

FONT = [('.Color', 'colour'), ('.Style', 'style'), ('.Size', 'size'), ('.Name', 'name')]
GRAD = [('.Color', 'colour'), ('.ColorTo', 'colour'), ('.Direction', 'dir'), ('.Steps', 'int')]
MIRROR = GRAD + [('.Mirror.' + n, 'colour') for n in ('Color', 'ColorTo', 'ColorMirror', 'ColorMirrorTo')]
CAPTION = [('.' + n, 'colour') for n in ('CaptionColor', 'CaptionColorTo', 'CaptionTextColor', 'CaptionBorderColor',
                                         'CaptionColorHot', 'CaptionColorHotTo', 'CaptionTextColorHot',
                                         'CaptionBorderColorHot')]
GLOW_COLOURS = ('BorderColor BorderColorHot BorderColorDown BorderColorChecked BorderColorDisabled Color ColorTo '
                'ColorChecked ColorCheckedTo ColorDisabled ColorDisabledTo ColorDown ColorDownTo ColorHot ColorHotTo '
                'ColorMirror ColorMirrorTo ColorMirrorHot ColorMirrorHotTo ColorMirrorDown ColorMirrorDownTo '
                'ColorMirrorChecked ColorMirrorCheckedTo ColorMirrorDisabled ColorMirrorDisabledTo').split()
GLOW_KINDS = ('Gradient GradientMirror GradientHot GradientMirrorHot GradientDown GradientMirrorDown GradientChecked '
              'GradientMirrorChecked GradientDisabled GradientMirrorDisabled').split()
GLOW = [('.' + n, 'colour') for n in GLOW_COLOURS] + [('.' + n, 'kind') for n in GLOW_KINDS]
TAB = ([('.' + n, 'colour') for n in (
    'BorderColor BorderColorHot BorderColorSelected BorderColorSelectedHot BorderColorDown BorderColorDisabled Color '
    'ColorTo ColorSelected ColorSelectedTo ColorDisabled ColorDisabledTo ColorHot ColorHotTo ColorMirror ColorMirrorTo '
    'ColorMirrorHot ColorMirrorHotTo ColorMirrorSelected ColorMirrorSelectedTo ColorMirrorDisabled '
    'ColorMirrorDisabledTo').split()]
       + [('.Font' + a, b) for a, b in FONT]
       + [('.' + n, 'kind') for n in ('Gradient GradientMirror GradientHot GradientMirrorHot GradientSelected '
                                      'GradientMirrorSelected GradientDisabled GradientMirrorDisabled').split()]
       + [('.' + n, 'colour') for n in ('TextColor TextColorHot TextColorSelected TextColorDisabled ShadowColor '
                                        'HighLightColor HighLightColorHot HighLightColorSelected '
                                        'HighLightColorSelectedHot HighLightColorDown').split()])


def under(prefix, block):
    return [(prefix + a, b) for a, b in block]


def colours(prefix, names):
    return [(prefix + '.' + n, 'colour') for n in names.split()]


KEYS = [('AutoThemeAdapt', 'bool')]
KEYS += colours('ButtonAppearance', 'Color ColorTo ColorChecked ColorCheckedTo ColorDown ColorDownTo ColorHot '
                'ColorHotTo CaptionTextColor CaptionTextColorHot CaptionTextColorDown CaptionTextColorChecked')
KEYS += [('ButtonAppearance.' + n, 'dir') for n in
         ('GradientDirection', 'GradientDirectionHot', 'GradientDirectionDown', 'GradientDirectionChecked')]
KEYS += colours('ButtonAppearance', 'BorderColor BorderDownColor BorderHotColor BorderCheckedColor')
KEYS += under('ButtonAppearance.CaptionFont', FONT)
KEYS += under('Color', MIRROR) + under('DockColor', GRAD) + under('Font', FONT) + [('DragGripStyle', 'grip')]
KEYS += [(n, 'colour') for n in ('RightHandleColor RightHandleColorHot RightHandleColorTo RightHandleColorHotTo '
                                 'RightHandleColorDown RightHandleColorDownTo FloatingWindowBorderColor').split()]
KEYS += [('FloatingWindowBorderWidth', 'width')]
KEYS += under('CaptionAppearance', CAPTION) + [('BorderColor', 'colour'), ('BorderColorHot', 'colour')]
KEYS += under('ColorHot', MIRROR) + under('CaptionFont', FONT[:3])
KEYS += [('ContainerAppearance.LineColor', 'colour'), ('ContainerAppearance.Line3D', 'bool')]
KEYS += under('GlowButtonAppearance', GLOW)
KEYS += colours('PagerCaption', 'BorderColor Color ColorTo ColorMirror ColorMirrorTo')
KEYS += [('PagerCaption.Gradient', 'kind'), ('PagerCaption.GradientMirror', 'kind'), ('PagerCaption.Steps', 'int'),
         ('PagerCaption.TextColor', 'colour')] + under('PagerCaption.Font', FONT)
KEYS += under('TabAppearance.BackGround', GRAD) + under('TabAppearance', TAB)
KEYS += colours('PageAppearance', 'BorderColor Color ColorTo ColorMirror ColorMirrorTo ShadowColor')
KEYS += [('PageAppearance.Gradient', 'kind'), ('PageAppearance.GradientMirror', 'kind'),
         ('PageAppearance.Steps', 'int')]
KEYS += colours('GroupAppearance', 'BorderColor Color ColorTo ColorMirror ColorMirrorTo')
KEYS += under('GroupAppearance.Font', FONT)
KEYS += [('GroupAppearance.Gradient', 'kind'), ('GroupAppearance.GradientMirror', 'kind'),
         ('GroupAppearance.TextColor', 'colour')]
KEYS += under('GroupAppearance.CaptionAppearance', CAPTION)
KEYS += colours('GroupAppearance.PageAppearance', 'BorderColor Color ColorTo ColorMirror ColorMirrorTo')
KEYS += [('GroupAppearance.PageAppearance.Gradient', 'kind'), ('GroupAppearance.PageAppearance.GradientMirror', 'kind'),
         ('GroupAppearance.PageAppearance.Steps', 'int')]
KEYS += under('GroupAppearance.TabAppearance', TAB)
KEYS += colours('GroupAppearance.ToolBarAppearance', 'BorderColor BorderColorHot')
KEYS += under('GroupAppearance.ToolBarAppearance.Color', GRAD) + under('GroupAppearance.ToolBarAppearance.ColorHot', GRAD)
KEYS += under('CompactGlowButtonAppearance', GLOW)
KEYS += colours('QATAppearance', 'BorderColor Color ColorTo FullSizeBorderColor FullSizeColor FullSizeColorTo')
KEYS += [('QATAppearance.Steps', 'int'), ('FormBorderColor', 'colour')]
assert len(KEYS) == 303, len(KEYS)

IDENTS = [('clRed', 0x0000FF), ('clNavy', 0x800000), ('clSilver', 0xC0C0C0), ('clMoneyGreen', 0xC0DCC0)]


def main(folder):
    lines, expected = ['bsOffice2010Blue'], []
    for i, (key, kind) in enumerate(KEYS):
        written = key.lower() if i % 7 == 3 else key
        if kind == 'colour':
            value = 0x010203 * (i % 80) + 0x000100 * (i % 3)
            form = i % 4
            if form == 0:
                text = str(value)
            elif form == 1:
                text = '$%X' % value  # no leading zeros
            elif form == 2:
                text = '$%08X' % value
            else:
                name, value = IDENTS[i % len(IDENTS)]
                text = name.upper() if i % 2 else name
            expected.append('%s=%d' % (key, value))
        elif kind in ('int', 'width'):
            value = (i * 3) % (100 if kind == 'width' else 300)
            text = str(value) if i % 2 else '$%X' % value
            expected.append('%s=%d' % (key, value))
        elif kind == 'size':
            text = str(8 + i % 5)
        elif kind == 'style':
            text = 'fsBold,fsUnderline'
        elif kind == 'name':
            text = 'Segoe UI' if key == 'Font.Name' else 'DejaVu Sans'
            line = '%s=%s' % (written, text)
            lines.append(line if key == 'Font.Name' else '"%s"' % line)
            continue
        elif kind == 'dir':
            text = 'GDHORIZONTAL' if i % 2 else 'gdVertical'
        elif kind == 'kind':
            text = ('ggRadial', 'ggdiagonalforward', 'ggVertical', 'ggDiagonalBackward')[i % 4]
        elif kind == 'grip':
            text = 'dsdoubleline'
        else:  # bool; AutoThemeAdapt stays off
            text = 'False' if key == 'AutoThemeAdapt' else 'TRUE'
        lines.append('%s=%s' % (written, text))
    with open(folder + '/hand.txt', 'wb') as f:
        f.write(''.join(l + '\r\n' for l in lines).encode('cp1252'))
    with open(folder + '/expected.txt', 'w') as f:
        f.write('\n'.join(expected) + '\n')


main(sys.argv[1])
