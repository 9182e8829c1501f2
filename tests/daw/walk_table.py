"""What the Ardour check plays and what it must hear, in one place.

The teaching chord A C D E G (below the walking range) teaches A minor pentatonic. The
transpose is -12 and the range 45..96, so the keys played (an octave up) walk from C4.
The anchor is the first key and is held; each later key moves the single output note by
as many enabled keys as it lies from the anchor (after transposing):

  key played  transposed  keys from anchor  walked note
  72 C5       60          anchor            60 C4
  74 D5       62          +1                62 D4
  76 E5       64          +2                67 G4
  69 A4       57          -1                64 E4
  67 G4       55          -2                60 C4
  79 G5       67          +3                67 G4
  74 D5       62          +1                69 A4
"""

TEACHING_CHORD = (33, 36, 38, 40, 43)   # A1 C2 D2 E2 G2, below the range start 45
TRANSPOSE = -12
RANGE = (45, 96)
KEY_STATES = "101010010100"             # C D E G A on (pitch classes C .. B)

WALK = [  # (key played, walked note)
    (72, 60),
    (74, 62),
    (76, 67),
    (69, 64),
    (67, 60),
    (79, 67),
    (74, 69),
]

FIRST_BEAT = 1.0     # the anchor's beat; a new walked note every STEP_BEATS after it
STEP_BEATS = 1.0

AUTO_FIRST_BEAT = 1.0   # auto walk: anchor and one key held from here ...
AUTO_BEATS = 6.0        # ... for this many beats
