"""Binary greyscale pictures (PGM, P5) as the renderers write them."""


def parse(data):
    """(width, height, pixels) of a P5 file's bytes: the magic, comments,
    width, height and maximum value, one whitespace byte, then a byte a
    pixel, row by row."""
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b'#':
            pos = data.index(b'\n', pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    return int(fields[1]), int(fields[2]), data[pos + 1:]


def load(path):
    with open(path, 'rb') as f:
        return parse(f.read())
