// Prints, as a JSON array, every name the given scripts read from the page's global scope:
// the browser's own and those the page's other scripts leave there. A name no script
// declares and no module imports ends up here too, which a page test checks against the
// browser.
//   node globalsof.js script.js...
'use strict';
const fs = require('fs');
const globals = require('acorn-globals');

const names = new Set();
for (const file of process.argv.slice(2)) {
    for (const {name} of globals(fs.readFileSync(file, 'utf8'), {ecmaVersion: 'latest'})) {
        names.add(name);
    }
}
process.stdout.write(JSON.stringify([...names].sort()));
