// Makes the put-together page smaller without changing what it does: each of its scripts
// through Debian's terser (compressed, local names shortened), each of its style sheets
// without comments and needless white space.
//   node minify.js PAGE_IN PAGE_OUT        (NODE_PATH=/usr/share/nodejs, where terser is)
'use strict';

const fs = require('fs');
const terser = require('terser');

// White space in a style sheet matters only between words, outside strings: it goes around
// braces, semicolons, commas, colons (after them: before one it may part a selector) and the
// child combinator, and the last semicolon of a block goes with it.
function minifyCss(css) {
    let out = '';
    let space = false;
    for (let i = 0; i < css.length;) {
        const c = css[i];
        if (c === '/' && css[i + 1] === '*') {
            const end = css.indexOf('*/', i + 2);
            if (end < 0)
                throw new Error('a comment in a style sheet is not closed');
            i = end + 2;
            space = true;
        } else if (/\s/.test(c)) {
            space = true;
            ++i;
        } else if (c === '"' || c === "'") {
            let end = i + 1;
            while (css[end] !== c) {
                if (end >= css.length)
                    throw new Error('a string in a style sheet is not closed');
                end += css[end] === '\\' ? 2 : 1;
            }
            if (space && out !== '' && !/[{};,:>(]$/.test(out))
                out += ' ';
            space = false;
            out += css.slice(i, end + 1);
            i = end + 1;
        } else {
            if (c === '}' && out.endsWith(';'))
                out = out.slice(0, -1);
            if (space && out !== '' && !/[{};,:>(]$/.test(out) && !'{};,>)!'.includes(c))
                out += ' ';
            space = false;
            out += c;
            ++i;
        }
    }
    return out;
}

async function minifyScript(code) {
    const result = await terser.minify(code, {
        ecma: 2020,
        compress: { passes: 2 },
        mangle: true,
        format: { comments: false },
    });
    if (result.error)
        throw result.error;
    return result.code;
}

async function main() {
    const [input, output] = process.argv.slice(2);
    const page = fs.readFileSync(input, 'utf8');
    const parts = [];
    const element = /<(script|style)>([\s\S]*?)<\/\1>/g;
    let last = 0;
    for (let found; (found = element.exec(page)) !== null;) {
        parts.push(page.slice(last, found.index));
        const [, tag, body] = found;
        const minified = tag === 'style' ? minifyCss(body) : await minifyScript(body);
        parts.push(`<${tag}>${minified}</${tag}>`);
        last = element.lastIndex;
    }
    parts.push(page.slice(last));
    fs.writeFileSync(output, parts.join(''));
}

main().catch((error) => {
    console.error(`minify.js: ${error.message || error}`);
    process.exit(1);
});
